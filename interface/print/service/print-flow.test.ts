import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RootStore } from '../../core/root-store';
import { defaultSettings, type PrintingSettings } from '../../core/settings-schema';
import { fakeHost } from '../../core/testing/fake-host';
import { id } from '../../core/testing/fixtures';
import { names, select, show, storeFrom } from '../../input/commands/testing/outline';
import type { PrintItem } from '../items/print-item';
import { changePrintScope, OpenPrintDialogCommand, type OpenPrintDialogParams } from './open-print-dialog';
import { PrintExecutionModel } from './print-execution';
import { PrintService } from './print-service';
import { chooseSender, type SenderName } from './sender-configs';
import { SENDERS, type SenderFactories } from './senders';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  fakeHost.reset();
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

const DOCUMENT = `
A1
A2
  B1
  B2
A3
F
  F1
  F2
`;

async function loaded(text = DOCUMENT): Promise<RootStore> {
  const store = storeFrom(text);
  await store.configuration.fetchConfig();
  return store;
}

function open(store: RootStore, params?: OpenPrintDialogParams) {
  store.commands.executeCommand(new OpenPrintDialogCommand('OpenPrintDialogWithKeyboard', params));
  const dialog = store.ui.printDialog;
  return { ...dialog, firstLevelItemIds: dialog.firstLevelItemIds && names(store, dialog.firstLevelItemIds) };
}

describe('OpenPrintDialogCommand', () => {
  const root = 'root';
  const cases: [string, string[], OpenPrintDialogParams | undefined, object][] = [
    ['one selected item prints its column', ['A2'], undefined, { printScope: 'column', firstLevelItemIds: ['A1', 'A2', 'A3', 'F'], parentColumnId: root }],
    ['several selected items print themselves', ['A1', 'A3', 'F'], undefined, { printScope: 'selection', firstLevelItemIds: ['A1', 'A3', 'F'], parentColumnId: root }],
    ['forceSelection prints the one selected item', ['B1'], { forceSelection: true }, { printScope: 'selection', firstLevelItemIds: ['B1'], parentColumnId: id('A2') }],
    ['nothing selected opens on an empty list', [], undefined, { printScope: 'column', firstLevelItemIds: [], parentColumnId: null }],
    ['a column by its id', ['A1'], { parentId: id('F') }, { printScope: 'column', firstLevelItemIds: ['F1', 'F2'], parentColumnId: id('F') }],
  ];
  it.each(cases)('%s', async (_name, selection, params, expected) => {
    const store = await loaded();
    select(store, ...selection);
    expect(open(store, params)).toEqual({ isOpen: true, ...expected });
    expect(store.ui.context).toBe('dialog-print');
  });

  it('does nothing in another dialog', async () => {
    const store = await loaded();
    store.ui.setSettingsDialog({ isOpen: true });
    expect(open(store).isOpen).toBe(false);
  });

  it('switches the scope: the first selected item’s column, then the selection again', async () => {
    const store = await loaded();
    select(store, 'B2');
    open(store, { forceSelection: true });
    changePrintScope(store, 'column');
    expect(store.ui.printDialog).toMatchObject({ printScope: 'column', parentColumnId: id('A2') });
    expect(names(store, store.ui.printDialog.firstLevelItemIds!)).toEqual(['B1', 'B2']);
    changePrintScope(store, 'selection');
    expect(names(store, store.ui.printDialog.firstLevelItemIds!)).toEqual(['B2']);
    expect(store.ui.printDialog.printScope).toBe('selection');
  });
});

type Edit = (printing: PrintingSettings & Record<string, unknown>) => void;

function printing(edit: Edit): PrintingSettings {
  const settings = defaultSettings().printing as PrintingSettings & Record<string, unknown>;
  edit(settings);
  return settings;
}

describe('choosing the sender', () => {
  const binary = { forceBinaryColors: true };
  const cases: [string, Edit, SenderName | string, object?][] = [
    ['files: the whole files block', (p) => (p.files.outputDirectory = '/out'), 'PdfExportService', { outputDirectory: '/out', tasksPerPage: '2x4' }],
    [
      'receipt direct: stored font sizes',
      (p) => Object.assign(p, { mode: 'receipt_printer', receipt: { ...p.receipt, printerId: 'R', model: 'pos-5890', direct: { fonts: { breadcrumbSize: 2, titleSize: 2, checklistSize: 1 } } } }),
      'ReceiptDirectPrinter',
      { printerId: 'R', model: 'pos-5890', fontSizes: { breadcrumbSize: 2, titleSize: 2, checklistSize: 1 } },
    ],
    [
      'receipt direct: no stored sizes give 1, 3, 2',
      (p) => Object.assign(p, { mode: 'receipt_printer', receipt: { ...p.receipt, direct: undefined } }),
      'ReceiptDirectPrinter',
      { fontSizes: { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 } },
    ],
    ['receipt image', (p) => Object.assign(p, { mode: 'receipt_printer', receipt: { ...p.receipt, printType: 'image' } }), 'ReceiptImagePrinter', { imageConfig: { ...binary, dpi: 203, paddingLeftMm: 4 } }],
    ['receipt: another print type', (p) => Object.assign(p, { mode: 'receipt_printer', receipt: { ...p.receipt, printType: 'text' } }), 'Receipt printer configuration is missing'],
    [
      'lp: preventTrim true when absent, image fallbacks, absent paddings stay absent',
      (p) => Object.assign(p, { mode: 'lp_printer', lp: { printerId: 'L', image: { widthMm: null, fonts: { titleSize: 30 } } } }),
      'LpImagePrinter',
      { printerId: 'L', preventTrim: true, imageConfig: { ...binary, dpi: 203, widthMm: 58, fonts: { breadcrumbSize: 12, titleSize: 30, checklistSize: 14 } } },
    ],
    [
      'mqtt: auth left out when not stored',
      (p) => Object.assign(p, { mode: 'mqtt', mqtt: { ...p.mqtt, brokerUrl: 'mqtt://b', topic: 't', qos: 1 } }),
      'MqttPrintService',
      { brokerUrl: 'mqtt://b', topic: 't', qos: 1, retain: false, imageConfig: binary },
    ],
    [
      'bluetooth direct: empty language and mapping fall back',
      (p) => Object.assign(p, { mode: 'bluetooth_printer', bluetooth: { ...p.bluetooth, model: 'm', language: '', codepageMapping: '' } }),
      'BluetoothDirectPrinter',
      { model: 'm', language: 'esc-pos', codepageMapping: 'default', fontSizes: { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 } },
    ],
    ['bluetooth image', (p) => Object.assign(p, { mode: 'bluetooth_printer', bluetooth: { ...p.bluetooth, printType: 'image' } }), 'BluetoothImagePrinter', { imageConfig: binary }],
    ['bluetooth: another print type', (p) => Object.assign(p, { mode: 'bluetooth_printer', bluetooth: { ...p.bluetooth, printType: 'x' } }), 'Bluetooth printer print type not configured'],
    ['bluetooth: no block', (p) => Object.assign(p, { mode: 'bluetooth_printer', bluetooth: undefined }), 'Bluetooth printer configuration is missing'],
    ['mqtt: no block', (p) => Object.assign(p, { mode: 'mqtt', mqtt: undefined }), 'MQTT configuration is missing'],
    ['files: no block', (p) => Object.assign(p, { files: undefined }), 'Files configuration is missing'],
    ['lp: no block', (p) => Object.assign(p, { mode: 'lp_printer', lp: undefined }), 'LP printer configuration is missing'],
    ['a mode outside the table', (p) => Object.assign(p, { mode: 'pdf' }), 'Unknown print mode: pdf'],
  ];
  it.each(cases)('%s', (_name, edit, expected, config) => {
    const settings = printing(edit);
    if (config === undefined) {
      expect(() => chooseSender(settings)).toThrow(new Error(expected));
      return;
    }
    const choice = chooseSender(settings);
    expect(choice.sender).toBe(expected);
    expect(choice.config).toMatchObject(config);
    if (expected === 'LpImagePrinter') expect(choice.config).not.toHaveProperty('imageConfig.paddingLeftMm');
    if (expected === 'MqttPrintService') expect(choice.config).not.toHaveProperty('auth');
  });
});

/** Senders that record their configuration and answer as told. */
function fakeSenders(answer: () => Promise<void> = async () => undefined) {
  const made: { sender: string; config: unknown; items: readonly PrintItem[] }[] = [];
  const senders = Object.fromEntries(
    Object.keys(SENDERS).map((sender) => [
      sender,
      (config: unknown) => ({
        print: (items: readonly PrintItem[]) => {
          made.push({ sender, config: structuredClone(config), items });
          return answer();
        },
      }),
    ]),
  ) as unknown as SenderFactories;
  return { senders, made };
}

const ticket = (name: string): PrintItem => ({ id: id(name), title: name, checklist: [], breadcrumb: [] });

describe('printing from the dialog', () => {
  async function ready(answer?: () => Promise<void>) {
    const store = await loaded(`${DOCUMENT}\nDone*`);
    store.configuration.updatePrintingFiles({ outputDirectory: '/out' });
    const fake = fakeSenders(answer);
    const execution = new PrintExecutionModel(store, new PrintService(store, fake.senders));
    return { store, execution, made: fake.made };
  }

  it('refuses an empty list and settings that lack something, sending nothing', async () => {
    const { store, execution, made } = await ready();
    expect(await execution.handlePrint([])).toBe(false);
    expect(execution.printError).toEqual({ message: 'No items to print', code: 'NO_ITEMS' });
    store.configuration.updatePrintingFiles({ outputDirectory: ' ' });
    expect(await execution.handlePrint([ticket('A1')])).toBe(false);
    expect(execution.printError).toEqual({
      message: 'No output directory selected. Please select an output directory in settings.',
      code: 'INVALID_SETTINGS',
    });
    expect(made).toEqual([]);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it('marks the printed items finished as one undo step, with the settings taken when the print started', async () => {
    let release!: () => void;
    const { store, execution, made } = await ready(() => new Promise<void>((resolve) => (release = resolve)));
    store.configuration.set('printMarkAsFinished', true);
    const printed = execution.handlePrint(['A1', 'A3', 'Done'].map((name) => ticket(name)));
    expect(execution.isPrinting).toBe(true);
    store.configuration.setPrintingMode('mqtt');
    store.configuration.set('printMarkAsFinished', false);
    release();
    expect(await printed).toBe(true);
    expect(execution.isPrinting).toBe(false);
    expect(made[0]).toMatchObject({ sender: 'PdfExportService', config: { outputDirectory: '/out' } });
    expect(show(store)).toMatch(/^A1\*\nA2\n {2}B1\n {2}B2\nA3\*\n/);
    expect(store.transactions.undoStack.map((step) => step.trigger)).toEqual(['MarkPrintedAsFinished']);
    store.transactions.undo();
    expect(show(store)).toMatch(/^A1\nA2\n {2}B1\n {2}B2\nA3\n/);
  });

  it('creates no undo step when every printed item is finished already', async () => {
    const { store, execution } = await ready();
    store.configuration.set('printMarkAsFinished', true);
    const before = store.transactions.undoStack.length;
    expect(await execution.handlePrint([ticket('Done')])).toBe(true);
    expect(store.transactions.undoStack).toHaveLength(before);
  });

  it('a failure marks nothing and becomes PRINT_FAILED with the sender’s text', async () => {
    const failures: [unknown, string][] = [
      ['LP image printing failed: Printer not found', 'LP image printing failed: Printer not found'],
      [new Error('File saving failed: EACCES'), 'File saving failed: EACCES'],
      [{ nothing: true }, 'Unknown printing error'],
    ];
    for (const [failure, message] of failures) {
      const { store, execution } = await ready(() => Promise.reject(failure));
      store.configuration.set('printMarkAsFinished', true);
      const before = show(store);
      expect(await execution.handlePrint([ticket('A1')])).toBe(false);
      expect(execution.printError).toEqual({ message, code: 'PRINT_FAILED' });
      expect(consoleError).toHaveBeenCalledWith('Print execution failed:', failure);
      expect(show(store)).toBe(before);
      expect(execution.isPrinting).toBe(false);
    }
  });

  it('a print that ends after a newer one started leaves the newer one printing', async () => {
    const releases: (() => void)[] = [];
    const { execution } = await ready(() => new Promise<void>((resolve) => releases.push(resolve)));
    const first = execution.handlePrint([ticket('A1')]);
    execution.resetPrintExecution();
    const second = execution.handlePrint([ticket('A3')]);
    releases[0]();
    await first;
    expect(execution.isPrinting).toBe(true);
    releases[1]();
    await second;
    expect(execution.isPrinting).toBe(false);
  });
});
