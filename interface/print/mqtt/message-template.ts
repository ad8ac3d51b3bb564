// The message of one MQTT ticket: the user's template with its four
// placeholders replaced literally. Nothing is validated or escaped: a
// template that is not JSON is sent as it is written.
import { DEFAULT_MQTT_TEMPLATE } from '../../core/settings-schema';
import type { TicketImage } from '../render';

/** The placeholders, in the order they are replaced. */
export const TEMPLATE_PLACEHOLDERS = ['image_base64', 'paper_width_mm', 'paper_height_mm', 'timestamp'] as const;

export type TemplateValues = Record<(typeof TEMPLATE_PLACEHOLDERS)[number], string>;

const MM_PER_INCH = 25.4;

export function getDefaultTemplate(): string {
  return DEFAULT_MQTT_TEMPLATE;
}

/** The template (the default when absent; an empty one stays empty) with every placeholder replaced. */
export function buildMessageFromTemplate(template: string | undefined, values: TemplateValues): string {
  let message = template ?? DEFAULT_MQTT_TEMPLATE;
  // split and join: a replacement text is never read as a pattern ("$&", "$$").
  for (const name of TEMPLATE_PLACEHOLDERS) message = message.split(`\${${name}}`).join(values[name]);
  return message;
}

/** The base64 text of a data URL: what follows its first comma, or the whole text without one. */
export function base64OfDataUrl(url: string): string {
  const comma = url.indexOf(',');
  return comma === -1 ? url : url.slice(comma + 1);
}

export interface PaperSize {
  paperWidthMm: number;
  paperHeightMm: number;
  dpi: number;
}

/** The ticket's paper: its own millimetres, else its pixels at its resolution (or the configured one). */
export function paperSizeOf(image: Pick<TicketImage, 'width' | 'height' | 'widthMm' | 'heightMm' | 'dpi'>, configuredDpi: number): PaperSize {
  const dpi = image.dpi ?? configuredDpi;
  return {
    paperWidthMm: image.widthMm ?? (image.width * MM_PER_INCH) / dpi,
    paperHeightMm: image.heightMm ?? (image.height * MM_PER_INCH) / dpi,
    dpi,
  };
}

/** Number text: the shortest decimal that reads back as the same number (58, 57.5). */
export function numberText(value: number): string {
  return String(value);
}

/** The four values of one ticket's message; `now` is milliseconds since the Unix epoch. */
export function templateValues(base64: string, paper: PaperSize, now: number): TemplateValues {
  return {
    image_base64: base64,
    paper_width_mm: numberText(paper.paperWidthMm),
    paper_height_mm: numberText(paper.paperHeightMm),
    timestamp: Math.trunc(now).toString(),
  };
}
