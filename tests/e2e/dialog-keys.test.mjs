// The form dialogs from the keyboard alone, through the real program: the focus
// starts inside each dialog, Tab and Shift+Tab visit every control in order and
// wrap there, Enter and Space act on the focused control, a print asked for in
// one burst with the key that opened the dialog happens, Enter with a modifier
// does nothing, the stack runs with the options shown, and the stack keys open
// the dialog in their modes.
import { test, before, beforeEach, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { startDisplay, makeHome, launch, waitFor, steady } from './harness.mjs';
import { documentText, idOf, rowStates } from './outline.mjs';

const TASKS = ['Buy milk', 'Call mum', 'Pay rent'];

let display;
let home;
let app;
let doc;
let out;

async function page(body, ...args) {
  const reply = await app.run(body, ...args);
  assert.ok(reply.ok, reply.error);
  return reply.value;
}

const settings = () => (existsSync(home.settingsFile) ? JSON.parse(readFileSync(home.settingsFile, 'utf8')) : {});
const storedValue = (key) => settings()[key]?.value;
const stored = (key, value) => waitFor(() => storedValue(key) === value, { what: `${key} stored as ${JSON.stringify(value)}` });
const pdfs = () => (existsSync(out) ? readdirSync(out).filter((name) => name.endsWith('.pdf')) : []);
const context = () => page(`return window.__QUORVANE_TEST__.store.ui.context;`);
const inContext = (name) => waitFor(() => context().then((c) => c === name), { what: `the context ${name}` });

// Every control the dialog that holds the focus offers to Tab, in document order, each marked with its place.
const MARK_STOPS = `
  const dialog = document.activeElement?.closest('.kit-dialog');
  if (!dialog) return null;
  const stops = [...dialog.querySelectorAll('*')].filter((e) =>
    e.tabIndex >= 0 && !e.matches(':disabled') && !e.closest('[aria-hidden=true], [inert]') &&
    !e.hasAttribute('data-base-ui-focus-guard') && e.getClientRects().length > 0);
  stops.forEach((e, i) => (e.dataset.tabStop = String(i)));`;

/** The focused element's place among the stops, or its description when it is none of them. */
const focusedStop = () =>
  page(`const e = document.activeElement;
    return e?.dataset.tabStop ?? (e?.closest('.kit-dialog') ? 'in the dialog: ' + e.className : 'outside: ' + (e?.tagName ?? ''));`);

/**
 * Tab through every stop of the focused dialog and once more, then Shift+Tab back as far:
 * each press lands on the next stop in document order, wrapping from the last to the first.
 */
async function expectTabCycle(t, what) {
  // A scroll area becomes a stop once its content overflows: the stops of a dialog at rest.
  const { labels, start, next } = await steady(() => page(`${MARK_STOPS}
    const start = document.activeElement;
    const next = stops.findIndex((e) => e !== start && start.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING);
    return {
      labels: stops.map((e) => e.getAttribute('aria-label') || e.textContent.trim().slice(0, 40) || e.tagName + '.' + e.className),
      start: start.dataset.tabStop ?? null,
      next: next < 0 ? 0 : next,
    };`), { what: `the controls of ${what}` });
  const count = labels.length;
  assert.ok(count > 2, `${what}: controls ${labels.join(' | ')}`);
  let at = start !== null ? Number(start) : next - 1;
  const press = async (keys, step) => {
    at = (at + step + count) % count;
    await app.keys(keys);
    await waitFor(() => focusedStop().then((s) => s === String(at)), {
      what: async () => `${what}: ${keys} to "${labels[at]}" (stop ${at} of ${count}), focus on ${await focusedStop()}`,
    });
  };
  t.diagnostic(`${what}: ${labels.join(' | ')}`);
  for (let n = 0; n <= count; n++) await press('tab', 1);
  for (let n = 0; n <= count; n++) await press('shift+tab', -1);
  return labels;
}

/** Presses Tab until the focused control is the one the script finds; at most once round the dialog. */
async function tabTo(finder, what) {
  for (let n = 0; n < 60; n++) {
    if (await page(`const wanted = (() => { ${finder} })(); return !!wanted && wanted === document.activeElement;`)) return;
    await app.keys('tab');
  }
  assert.fail(`Tab never reached ${what}`);
}

/** The switch or select of the settings row with this label, in the open dialog. */
const rowControl = (label) =>
  `return [...document.querySelectorAll('.kit-dialog .kit-settings-row')]
     .find((r) => r.querySelector('.kit-settings-row__label').textContent === ${JSON.stringify(label)})
     ?.querySelector('[role=switch], [role=combobox]');`;
const buttonNamed = (text) => `return [...document.querySelectorAll('.kit-dialog button')].find((b) => b.textContent.trim() === ${JSON.stringify(text)});`;
const switchOn = (label) => page(`const s = (() => { ${rowControl(label)} })(); return s?.getAttribute('aria-checked') === 'true';`);
const focusIn = (selector) => app.focused(selector, `the focus in ${selector}`);
const dialogGone = (selector) => waitFor(() => page(`return !document.querySelector(a[0]);`, selector), { what: `${selector} closed` });

/** The print dialog open and ready: its preview drawn and Print enabled. */
async function printReady() {
  await waitFor(() => page(`const b = document.querySelector('.print-dialog .print-button'); return !!b && !b.disabled;`), {
    what: 'the print dialog ready',
  });
}

/** Whatever a failed test left open is closed: each test starts from the outline. */
beforeEach(async () => {
  for (let n = 0; n < 3 && (await context()) !== 'selection'; n++) {
    await app.keys('escape');
    await app.settled();
  }
  await inContext('selection');
});

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  out = home.file('printed');
  mkdirSync(out);
  doc = home.write('docs/keys.qvn', documentText(TASKS));
  home.write(
    'data/com.quorvane/configuration.json',
    JSON.stringify({
      printing: { value: { mode: 'files', files: { outputDirectory: out, openAfterExport: false, pageFormat: 'A4', tasksPerPage: '2x2' } } },
    }),
  );
  app = await launch(home, { args: [doc] });
  await waitFor(() => rowStates(app).then((s) => s['Buy milk'] === 'selected'), { what: 'the document with its first row selected' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('settings: every tab from the keyboard; Enter and Space act on the focused tab, switch and select', async (t) => {
  await app.keys('ctrl+,');
  await focusIn('.settings-dialog [role=tab][data-tab=general]');
  await expectTabCycle(t, 'the general tab');

  // A select opens on Enter, its arrows move in the list, Enter picks.
  await tabTo(rowControl('Update Channel'), 'Update Channel');
  await app.keys('enter');
  await waitFor(() => page(`return !!document.querySelector('[role=listbox]');`), { what: 'the channel list open' });
  await app.keys('down', 'enter');
  await stored('updateChannel', 'beta');
  await focusIn('.settings-dialog [role=combobox]');

  await tabTo(`return document.querySelector('.settings-dialog [role=tab][data-tab=interface]');`, 'the Interface tab');
  await app.keys('enter');
  await waitFor(() => page(`return document.querySelector('.settings-dialog [role=tabpanel]').dataset.tab === 'interface';`), { what: 'the interface tab' });
  await expectTabCycle(t, 'the interface tab');
  await tabTo(rowControl('Hide Connectors'), 'Hide Connectors');
  await app.keys('space');
  await stored('hideConnectors', true);
  await app.keys('enter');
  await stored('hideConnectors', false);

  await tabTo(`return document.querySelector('.settings-dialog [role=tab][data-tab=printing]');`, 'the Printing tab');
  await app.keys('space');
  await waitFor(() => page(`return !!document.querySelector('.settings-dialog [role=tabpanel][data-tab=printing] .kit-settings-row');`), {
    what: 'the printing tab',
  });
  const printing = await expectTabCycle(t, 'the printing tab');
  assert.ok(printing.includes('Choose…'), printing.join(' | '));
  // Each printing mode's panel, chosen from the keyboard: the modes are listed with PDF last.
  for (const mode of ['mqtt', 'lp_printer', 'bluetooth_printer', 'receipt_printer']) {
    await tabTo(rowControl('Mode'), 'the Mode select');
    await app.keys('enter');
    await waitFor(() => page(`return !!document.querySelector('[role=listbox]');`), { what: 'the mode list open' });
    await app.keys('up', 'enter');
    await waitFor(() => storedValue('printing')?.mode === mode, { what: `the printing mode ${mode} stored` });
    await expectTabCycle(t, `the ${mode} panel`);
  }
  // Back to PDF, which the print test prints with.
  await tabTo(rowControl('Mode'), 'the Mode select');
  await app.keys('enter');
  await waitFor(() => page(`return !!document.querySelector('[role=listbox]');`), { what: 'the mode list open' });
  await app.keys('down', 'down', 'down', 'down', 'enter');
  await waitFor(() => storedValue('printing')?.mode === 'files', { what: 'the printing mode files stored' });

  await app.keys('escape');
  await dialogGone('.settings-dialog');
  await inContext('selection');
  // The keys are the outline's again.
  await app.keys('down');
  await waitFor(() => rowStates(app).then((s) => s['Call mum'] === 'selected'), { what: 'Down in the outline after the dialog' });
  await app.keys('up');
  await waitFor(() => rowStates(app).then((s) => s['Buy milk'] === 'selected'), { what: 'Up in the outline' });
});

test('print: Ctrl+P and Enter in one burst print; Shift+Enter and Ctrl+Enter leave the dialog open', async (t) => {
  await app.keys('ctrl+p', 'enter');
  await waitFor(() => pdfs().length === 1, { what: 'the PDF of the burst' });
  await dialogGone('.print-dialog');

  await app.keys('ctrl+p');
  await focusIn('.print-dialog__body');
  await printReady();
  // Neither on the dialog's form nor on a focused button, the close button and Print included.
  const modifiedEnter = [
    ['the form', null],
    ['the close button', `return document.querySelector('.print-dialog .kit-header__close');`],
    ['Print', buttonNamed('Print (3 items)')],
  ];
  for (const [where, finder] of modifiedEnter) {
    if (finder) await tabTo(finder, where);
    await app.keys('shift+enter', 'ctrl+enter');
    await app.settled();
    assert.ok(await page(`return !!document.querySelector('.print-dialog');`), `the dialog stays open (${where})`);
    assert.equal(pdfs().length, 1);
  }
  await expectTabCycle(t, 'the print dialog');

  // A switch turned with Space is what Enter prints with.
  const breadcrumb = await switchOn('Print Breadcrumb');
  await tabTo(rowControl('Print Breadcrumb'), 'Print Breadcrumb');
  await app.keys('space');
  await stored('printBreadcrumb', !breadcrumb);
  await printReady();
  await app.keys('enter');
  await waitFor(() => pdfs().length === 2, { what: 'the PDF printed from the switch' });
  await dialogGone('.print-dialog');
  assert.equal(storedValue('printBreadcrumb'), !breadcrumb);

  // Enter on Cancel cancels.
  await app.keys('ctrl+p');
  await printReady();
  await tabTo(buttonNamed('Cancel'), 'Cancel');
  await app.keys('enter');
  await dialogGone('.print-dialog');
  await app.settled();
  assert.equal(pdfs().length, 2);
});

test('stack: a switch turned from the keyboard is the option the stack runs with', async (t) => {
  const saved = readFileSync(doc, 'utf8');
  await app.keys('ctrl+l');
  await focusIn('.stack-dialog__body');
  await expectTabCycle(t, 'the stack dialog');

  await tabTo(rowControl("Don't Sync Status"), "Don't Sync Status");
  await app.keys('space');
  await waitFor(() => switchOn("Don't Sync Status"), { what: 'syncing turned off' });
  await app.keys('enter');
  await waitFor(() => page(`return document.querySelector('.local-stack-runner')?.textContent.includes('Buy milk') ?? false;`), {
    what: 'the runner on the first task',
  });
  assert.equal(await page(`return window.__QUORVANE_TEST__.store.stack.configuration.syncFinishedStatus;`), false);

  const mark = await steady(
    () => page(`const r = document.querySelector('.local-stack-runner button[aria-label="Mark complete"]')?.getBoundingClientRect();
      return r ? [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)] : null;`),
    { what: 'the Mark complete button' },
  );
  await app.pointer([{ move: mark }, { pause: 50 }, { down: 0 }, { up: 0 }]);
  await waitFor(() => page(`return document.querySelector('.local-stack-runner')?.textContent.includes('Call mum') ?? false;`), {
    what: 'the runner on the second task',
  });
  await app.settled();
  assert.equal(await page(`return window.__QUORVANE_TEST__.store.pool.getItemById(a[0]).finished;`, idOf('Buy milk')), false);
  assert.equal(readFileSync(doc, 'utf8'), saved, 'the document is unchanged');

  const close = await steady(
    () => page(`const r = document.querySelector('.local-stack-runner button[aria-label="Close"]')?.getBoundingClientRect();
      return r ? [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)] : null;`),
    { what: 'the runner Close button' },
  );
  await app.pointer([{ move: close }, { pause: 50 }, { down: 0 }, { up: 0 }]);
  await waitFor(() => page(`return !document.querySelector('.local-stack-runner') && !!document.querySelector('.item-container');`), {
    what: 'the outline back',
  });
  await inContext('selection');
});

test('Ctrl+Shift+L and Ctrl+Alt+L open the stack dialog in local and remote mode; Ctrl+L in the saved one', async () => {
  const modeShown = () => page(`const c = (() => { ${rowControl('Mode')} })(); return c ? c.textContent : null;`);
  const opensIn = async (keys, mode) => {
    await app.keys(keys);
    await waitFor(() => modeShown().then((shown) => shown === mode), { what: async () => `${keys}: mode ${mode}, shown ${await modeShown()}` });
    await app.keys('escape');
    await dialogGone('.stack-dialog');
  };
  await opensIn('ctrl+alt+l', 'Remote');
  await opensIn('ctrl+l', 'Local');

  // Remote saved as the mode from the dialog's own select, opened with Space: Enter there launches.
  await app.keys('ctrl+l');
  await tabTo(rowControl('Mode'), 'the Mode select');
  await app.keys('space');
  await waitFor(() => page(`return !!document.querySelector('[role=listbox]');`), { what: 'the mode list open' });
  // The list opens on the mode shown, Local; Remote is the entry above it.
  await app.keys('up', 'enter');
  await stored('stackMode', 'remote');
  await app.keys('escape');
  await dialogGone('.stack-dialog');

  await opensIn('ctrl+shift+l', 'Local');
  await opensIn('ctrl+l', 'Remote');
});
