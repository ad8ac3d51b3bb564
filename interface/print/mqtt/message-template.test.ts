import { describe, expect, it } from 'vitest';
import {
  base64OfDataUrl,
  buildMessageFromTemplate,
  getDefaultTemplate,
  paperSizeOf,
  templateValues,
  type TemplateValues,
} from './message-template';

const values: TemplateValues = {
  image_base64: 'iVBORw0KGgo=',
  paper_width_mm: '58',
  paper_height_mm: '40',
  timestamp: '1700000000123',
};

describe('the message template', () => {
  it('is by default the eight-line JSON object, which fills to a valid message', () => {
    expect(getDefaultTemplate()).toBe(
      '{\n  "data_type": "png",\n  "data_base64": "${image_base64}",\n  "paper_type": 0,\n' +
        '  "paper_width_mm": ${paper_width_mm},\n  "paper_height_mm": ${paper_height_mm},\n  "cut_paper": 1\n}',
    );
    const message = buildMessageFromTemplate(undefined, values);
    expect(JSON.parse(message)).toEqual({
      data_type: 'png',
      data_base64: 'iVBORw0KGgo=',
      paper_type: 0,
      paper_width_mm: 58,
      paper_height_mm: 40,
      cut_paper: 1,
    });
    expect(message).not.toContain('1700000000123');
  });

  it.each([
    ['every occurrence of a placeholder', '${timestamp}|${timestamp}', '1700000000123|1700000000123'],
    ['other dollar-brace names as written', '${image_base64} ${other} ${ timestamp}', 'iVBORw0KGgo= ${other} ${ timestamp}'],
    ['an empty template as it is', '', ''],
    ['a template that is not JSON verbatim', 'w=${paper_width_mm}; {not json', 'w=58; {not json'],
    ['all four, each in its place', '${paper_height_mm}x${paper_width_mm}@${timestamp}:${image_base64}', '40x58@1700000000123:iVBORw0KGgo='],
  ])('replaces %s', (_case, template, expected) => {
    expect(buildMessageFromTemplate(template, values)).toBe(expected);
  });

  it('inserts values literally, never as replacement patterns', () => {
    const tricky = { ...values, image_base64: "$& $$ $' $`" };
    expect(buildMessageFromTemplate('[${image_base64}]', tricky)).toBe("[$& $$ $' $`]");
  });
});

describe('the values of a ticket', () => {
  it.each([
    ['a drawn ticket keeps its own millimetres', { width: 463, height: 320, widthMm: 58, heightMm: 40, dpi: 203 }, 300, '58', '40'],
    ['a fractional width stays exact', { width: 454, height: 320, widthMm: 57.5, heightMm: 40, dpi: 203 }, 203, '57.5', '40'],
    ['the fallback image at the configured resolution', { width: 200, height: 100 }, 203, '25.02463054187192', '12.51231527093596'],
    ['the image resolution before the configured one', { width: 600, height: 300, dpi: 600 }, 203, '25.4', '12.7'],
  ])('%s', (_case, image, configuredDpi, width, height) => {
    const filled = templateValues('b64', paperSizeOf(image, configuredDpi), 1700000000123);
    expect(filled).toEqual({ image_base64: 'b64', paper_width_mm: width, paper_height_mm: height, timestamp: '1700000000123' });
  });

  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', 'iVBORw0KGgo='],
    ['data:,', ''],
    ['no comma at all', 'no comma at all'],
    ['data:a,b,c', 'b,c'],
  ])('takes the base64 text of %j', (url, expected) => {
    expect(base64OfDataUrl(url)).toBe(expected);
  });
});
