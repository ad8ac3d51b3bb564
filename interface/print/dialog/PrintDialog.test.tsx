import { act, cleanup, configure, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { fakeHost } from '../../core/testing/fake-host';
import { select, show, storeFrom } from '../../input/commands/testing/outline';
import type { PrintItem } from '../items/print-item';
import { OpenPrintDialogCommand } from '../service/open-print-dialog';
import type { PrintStatus } from '../service/usePrintDialog';
import { PrintDialog } from './PrintDialog';
import { PrintStatusLine } from './PrintStatusLine';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

// The preview's 300 ms and a busy machine: waits are bounded by the state they need, generously.
configure({ asyncUtilTimeout: 5000 });

const sender = vi.hoisted(() => ({
  answers: [] as (() => Promise<void>)[],
  printed: [] as string[][],
}));

vi.mock('../service/senders', () => ({
  SENDERS: new Proxy(
    {},
    {
      get: () => () => ({
        print: (items: readonly PrintItem[]) => {
          sender.printed.push(items.map((item) => item.title));
          return (sender.answers.shift() ?? (async () => undefined))();
        },
      }),
    },
  ),
}));

vi.mock('../service/preview-pipeline', () => ({
  PREVIEW_PIPELINE: {
    count: (items: readonly PrintItem[]) => Math.ceil(items.length / 8),
    async *images(items: readonly PrintItem[]) {
      for (let page = 0; page < Math.ceil(items.length / 8); page++) yield { data: new Uint8ClampedArray(400), width: 10, height: 10 };
    },
    encode: async () => 'blob:page',
    release: () => undefined,
  },
}));

beforeEach(() => {
  fakeHost.reset();
  sender.answers.length = 0;
  sender.printed.length = 0;
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

async function openDialog({ outputDirectory = '/out', open = true } = {}) {
  const store = storeFrom('T1\nT2\nT3');
  await store.configuration.fetchConfig();
  store.configuration.updatePrintingFiles({ outputDirectory });
  render(
    <RootStoreProvider store={store}>
      <PrintDialog />
    </RootStoreProvider>,
  );
  select(store, 'T2');
  if (open) act(() => store.commands.executeCommand(new OpenPrintDialogCommand('OpenPrintDialogWithKeyboard')));
  return store;
}

const enter = (init: KeyboardEventInit = {}) => act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', cancelable: true, ...init })));
const printButton = () => (screen.queryByText(/^Print \(/)?.closest('button') ?? null) as HTMLButtonElement | null;
const ready = () => waitFor(() => expect(printButton()?.disabled).toBe(false));

describe('print dialog', { timeout: 20000 }, () => {
  it('prints the column on Enter and closes; Shift+Enter does nothing', async () => {
    const store = await openDialog();
    expect(screen.getByText('Configure your print settings and preview the output')).toBeTruthy();
    await ready();
    expect(printButton()!.textContent).toBe('Print (3 items)');
    expect(screen.getByText('The printed result may differ from what you see on screen.')).toBeTruthy();
    enter({ shiftKey: true });
    expect(sender.printed).toEqual([]);
    enter();
    await waitFor(() => expect(store.ui.printDialog).toEqual({ isOpen: false }));
    expect(sender.printed).toEqual([['T1', 'T2', 'T3']]);
  });

  it('prints an Enter typed as it opens once its preview is ready; not one typed while a later preview loads', async () => {
    const store = await openDialog();
    expect(document.activeElement).toBe(document.querySelector('.print-dialog__body'));
    enter();
    expect(sender.printed).toEqual([]);
    await waitFor(() => expect(store.ui.printDialog).toEqual({ isOpen: false }));
    expect(sender.printed).toEqual([['T1', 'T2', 'T3']]);

    act(() => store.commands.executeCommand(new OpenPrintDialogCommand('OpenPrintDialogWithKeyboard')));
    await ready();
    act(() => store.configuration.set('printBreadcrumb', !store.configuration.get('printBreadcrumb')));
    await waitFor(() => expect(printButton()?.disabled).toBe(true));
    enter();
    await ready();
    expect([store.ui.printDialog.isOpen, sender.printed.length]).toEqual([true, 1]);
  });

  it('takes an Enter that comes before the dialog is drawn', async () => {
    const store = await openDialog({ open: false });
    store.commands.executeCommand(new OpenPrintDialogCommand('OpenPrintDialogWithKeyboard'));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', cancelable: true }));
    expect(document.querySelector('.print-dialog')).toBeNull();
    await waitFor(() => expect(sender.printed).toEqual([['T1', 'T2', 'T3']]));
    await waitFor(() => expect(store.ui.printDialog).toEqual({ isOpen: false }));
  });

  it('names one ticket in the singular', async () => {
    const store = await openDialog();
    act(() => store.configuration.set('printOption', 'individual'));
    act(() => store.ui.setPrintDialog({ ...store.ui.printDialog, firstLevelItemIds: [store.ui.selection[0]] }));
    await waitFor(() => expect(printButton()?.textContent).toBe('Print (1 item)'));
  });

  it('shows what the settings lack in place of the options; Enter does nothing', async () => {
    const store = await openDialog({ outputDirectory: '' });
    expect(screen.getByText('No output directory selected. Please select an output directory in settings.')).toBeTruthy();
    expect(printButton()).toBeNull();
    await waitFor(() => expect(document.querySelector('.print-preview__image')).not.toBeNull());
    enter();
    expect(sender.printed).toEqual([]);
    fireEvent.click(screen.getByText('Open Print Settings'));
    expect(store.ui.printDialog.isOpen).toBe(false);
    expect(store.ui.settingsDialog).toEqual({ isOpen: true, activeTab: 'printing' });
  });

  it('shows a failed print, retries it and stays open on the options after a success', async () => {
    const store = await openDialog();
    await ready();
    sender.answers.push(() => Promise.reject(new Error('MQTT printing failed: Connection task finished before ConnAck')));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fireEvent.click(printButton()!);
    await screen.findByText('Print Failed');
    expect(screen.getByText('MQTT printing failed: Connection task finished before ConnAck')).toBeTruthy();
    expect(document.querySelector('.print-error__details-text')!.textContent).toMatch(
      /^\[Print Error\]\nCode: PRINT_FAILED\nTime: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\nMessage: MQTT printing failed: Connection task finished before ConnAck$/,
    );
    expect(screen.getByText('Close')).toBeTruthy();
    expect(screen.queryByText('Cancel')).toBeNull();
    expect(screen.queryByText('The printed result may differ from what you see on screen.')).toBeNull();
    expect(printButton()).toBeNull();
    fireEvent.click(screen.getByText('Try Again'));
    await waitFor(() => expect(sender.printed).toHaveLength(2));
    await screen.findByText('What to Print');
    expect(store.ui.printDialog.isOpen).toBe(true);
    expect(show(store)).toBe('T1\nT2\nT3');
  });

  it('copies the error details and says so for two seconds', async () => {
    await openDialog();
    await ready();
    sender.answers.push(() => Promise.reject('Printer not found'));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const copied: string[] = [];
    fakeHost.overrides.set('plugin:clipboard-manager|write_text', (args) => void copied.push(args.text as string));
    fireEvent.click(printButton()!);
    await screen.findByText('Print Failed');
    vi.useFakeTimers();
    try {
      await act(async () => void fireEvent.click(screen.getByText('Copy')));
      expect(screen.getByText('Copied!')).toBeTruthy();
      expect(copied[0]).toMatch(/Code: PRINT_FAILED\n.*\nMessage: Printer not found$/);
      await act(async () => void vi.advanceTimersByTime(2000));
      expect(screen.getByText('Copy')).toBeTruthy();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('status line', () => {
  const status = (printItemCount: number, totalLineCount: number): PrintStatus => ({
    isPrinting: false,
    isPreviewLoading: false,
    printItemCount,
    totalLineCount,
  });
  it.each([
    [1000, 3000, 'Limited to 1000 items for performance'],
    [90, 101, 'You are about to print a large number of items.'],
    [90, 100, ''],
  ])('%i tickets, %i lines: "%s"', (tickets, lines, text) => {
    const { container } = render(<PrintStatusLine printStatus={status(tickets, lines)} />);
    expect(container.textContent!.trim()).toBe(text);
  });
});

