import { runInAction } from 'mobx';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStore } from './root-store';
import { defaultSettings, type PrintingSettings } from './settings-schema';
import { fakeHost } from './testing/fake-host';
import { TEXT } from './texts';

vi.mock('./host', () => import('./testing/fake-host'));

beforeEach(() => fakeHost.reset());

type Edit = (printing: PrintingSettings & Record<string, unknown>) => void;

/** A loaded settings store whose printing tree the edit changed, unchecked, as a hand-edited file could be. */
async function withPrinting(edit: Edit) {
  const store = new RootStore();
  await store.configuration.fetchConfig();
  const printing = defaultSettings().printing as PrintingSettings & Record<string, unknown>;
  edit(printing);
  runInAction(() => {
    store.configuration.config = { ...store.configuration.config, printing };
  });
  return store.configuration;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('validatePrintSettings', () => {
  const cases: [string, Edit, string | undefined][] = [
    ['receipt: a blank printer before the model', (p) => Object.assign(p, { mode: 'receipt_printer' }, { receipt: { ...p.receipt, printerId: '   ', model: '' } }), TEXT.noReceiptPrinter],
    ['receipt image: a printer without a model', (p) => Object.assign(p, { mode: 'receipt_printer', receipt: { ...p.receipt, printerId: 'Star', printType: 'image' } }), TEXT.noReceiptModel],
    ['receipt: printer and model', (p) => Object.assign(p, { mode: 'receipt_printer', receipt: { ...p.receipt, printerId: 'Star', model: 'pos-5890' } }), undefined],
    ['mqtt: no broker', (p) => Object.assign(p, { mode: 'mqtt' }), TEXT.noMqttBroker],
    ['mqtt: a broker and an empty topic', (p) => Object.assign(p, { mode: 'mqtt', mqtt: { ...p.mqtt, brokerUrl: 'mqtt://h', topic: '' } }), TEXT.noMqttTopic],
    ['files: no output folder', () => undefined, TEXT.noOutputDirectory],
    ['files: an output folder', (p) => Object.assign(p, { files: { ...p.files, outputDirectory: '/tmp/out' } }), undefined],
    ['lp: tabs only', (p) => Object.assign(p, { mode: 'lp_printer', lp: { ...p.lp, printerId: '\t\n' } }), TEXT.noCupsPrinter],
    ['bluetooth: a stored id, connected or not', (p) => Object.assign(p, { mode: 'bluetooth_printer', bluetooth: { ...p.bluetooth, deviceId: 'AA:BB' } }), undefined],
    ['bluetooth: no stored id', (p) => Object.assign(p, { mode: 'bluetooth_printer' }), TEXT.noBluetoothPrinter],
    ['a mode outside the five', (p) => Object.assign(p, { mode: 'pdf' }), TEXT.invalidPrintingMode],
    ['a mode block missing', (p) => Object.assign(p, { mode: 'lp_printer', lp: undefined }), TEXT.noCupsPrinter],
  ];
  it.each(cases)('%s', async (_name, edit, message) => {
    expect((await withPrinting(edit)).validatePrintSettings()).toBe(message);
  });
});

describe('image settings of the current mode', () => {
  it('fills absent or null members from the fallback and takes a stored fonts record whole', async () => {
    const configuration = await withPrinting((p) => {
      p.mode = 'receipt_printer';
      p.receipt = { ...p.receipt, image: { dpi: 300, widthMm: 80, paddingTopMm: null, fonts: { titleSize: 20 } } as never };
    });
    const image = configuration.getCurrentImageConfig();
    expect(image).toEqual({
      dpi: 300, widthMm: 80, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2, fonts: { titleSize: 20 },
    });
    image.fonts.titleSize = 99;
    expect(configuration.get('printing').receipt.image.fonts.titleSize).toBe(20);
  });

  it('gives the fallback for a mode outside the table, keeps a stored zero', async () => {
    expect((await withPrinting((p) => Object.assign(p, { mode: 'pdf' }))).getCurrentImageConfig()).toEqual(
      (await withPrinting(() => undefined)).getDefaultImageConfig(),
    );
    const zero = await withPrinting((p) => Object.assign(p, { mode: 'lp_printer', lp: { ...p.lp, image: { ...p.lp.image, paddingLeftMm: 0 } } }));
    expect(zero.getCurrentImageConfig().paddingLeftMm).toBe(0);
  });

  it('files: a change stores a complete image block with the fallbacks filled in', async () => {
    const configuration = await withPrinting((p) => {
      p.files = { ...p.files, image: { dpi: 203, widthMm: 58, fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 } } as never };
    });
    configuration.updateCurrentImageConfig({ dpi: 300 });
    expect(configuration.get('printing').files.image).toEqual({ ...configuration.getDefaultImageConfig(), dpi: 300 });
    configuration.updateCurrentImageFonts({ titleSize: 24 });
    expect(configuration.get('printing').files.image.fonts).toEqual({ breadcrumbSize: 12, titleSize: 24, checklistSize: 14 });
    await flush();
    expect(fakeHost.settings.get('printing')).toEqual({ value: configuration.get('printing') });
  });

  it('lp: a font change keeps the other stored sizes and the rest of the block', async () => {
    const configuration = await withPrinting((p) => {
      p.mode = 'lp_printer';
      p.lp = { ...p.lp, image: { ...p.lp.image, paddingLeftMm: 7, fonts: { breadcrumbSize: 9, titleSize: 18, checklistSize: 11 } } };
    });
    configuration.updateCurrentImageFonts({ titleSize: 24 });
    expect(configuration.get('printing').lp.image).toMatchObject({ paddingLeftMm: 7, fonts: { breadcrumbSize: 9, titleSize: 24, checklistSize: 11 } });
  });

  it('changes nothing for a mode outside the table', async () => {
    const configuration = await withPrinting((p) => Object.assign(p, { mode: 'pdf' }));
    const before = configuration.get('printing');
    configuration.updateCurrentImageConfig({ dpi: 300 });
    configuration.updateCurrentImageFonts({ titleSize: 30 });
    expect(configuration.get('printing')).toBe(before);
  });
});
