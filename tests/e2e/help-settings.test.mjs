// The contextual help and the settings dialog through the real program: the
// help follows the context (selection, editing, a dialog, a drag), its links go
// to the system's URL opener, and the settings dialog writes configuration.json,
// which holds across a restart; values the settings refuse change nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { startDisplay, makeHome, launch, waitFor, steady, installFakeOpener, windowPid, isAlive } from './harness.mjs';

let display;
let home;
let app;
let document;
let openedAddresses;

const idOf = (name) => name.toLowerCase().padEnd(24, '0');

function documentText(rows) {
  return JSON.stringify(
    rows.map(([name, parent, position]) => ({
      id: idOf(name),
      parent_id: parent === 'root' ? 'root' : idOf(parent),
      position,
      text: name,
      finished: false,
      finishedAt: null,
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    })),
  );
}

const settings = () => (existsSync(home.settingsFile) ? JSON.parse(readFileSync(home.settingsFile, 'utf8')) : {});
const storedValue = (key) => settings()[key]?.value;

async function page(body, ...args) {
  const reply = await app.run(body, ...args);
  assert.ok(reply.ok, reply.error);
  return reply.value;
}

/** What the help shows: its context, badge, popup panel and the texts of its entries or shortcut rows. */
const help = () =>
  page(`const panel = document.querySelector('.help-panel');
    if (!panel) return null;
    const popup = panel.querySelector('.help-popup');
    return {
      context: panel.dataset.context,
      badge: panel.querySelector('.help-badge').textContent,
      panel: popup ? popup.dataset.panel : null,
      texts: [...panel.querySelectorAll('[data-help-entry], .help-shortcut')].map((e) => e.textContent),
    };`);

const helpIn = (context) => waitFor(() => help().then((h) => h?.context === context && h), { what: `the help of ${context}` });

/** The centre of the first element of the selector whose text contains the given text. */
async function centreOf(selector, text = '') {
  return page(
    `const e = [...document.querySelectorAll(a[0])].find((x) => x.textContent.includes(a[1]));
     if (!e) return null;
     const r = e.getBoundingClientRect();
     return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
    selector,
    text,
  );
}

/** A click on the element once it stands still (a popup opening is placed after it appears). */
async function clickOn(selector, text = '') {
  const at = await steady(() => centreOf(selector, text), { what: `${selector} "${text}"` });
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

/** A click on the control of the settings row with this label. */
async function clickControl(label) {
  const at = await steady(
    () =>
      page(
        `const row = [...document.querySelectorAll('.settings-dialog .kit-settings-row')]
           .find((r) => r.querySelector('.kit-settings-row__label').textContent === a[0]);
         const r = row?.querySelector('[role=switch], [role=combobox]')?.getBoundingClientRect();
         return r ? [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)] : null;`,
        label,
      ),
    { what: `the control of ${label}` },
  );
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

const dialogOpen = () => page(`return !!document.querySelector('.settings-dialog');`);

/** The settings dialog's active tab, and each row's label with the state of its control, in order. */
const settingsShown = () =>
  page(`const dialog = document.querySelector('.settings-dialog');
    if (!dialog) return null;
    return {
      tab: dialog.querySelector('[role=tab][aria-selected=true]').dataset.tab,
      rows: [...dialog.querySelectorAll('.kit-settings-row')].map((row) => {
        const control = row.querySelector('[role=switch], [role=combobox]');
        const state = control.getAttribute('role') === 'switch' ? control.getAttribute('aria-checked') === 'true' : control.textContent;
        return [row.querySelector('.kit-settings-row__label').textContent, state];
      }),
    };`);

async function openSettings() {
  await app.keys('ctrl+,');
  return waitFor(settingsShown, { what: 'the settings dialog' });
}

async function closeSettings() {
  await app.keys('escape');
  await waitFor(async () => !(await dialogOpen()), { what: 'the settings dialog closed' });
}

async function start() {
  app = await launch(home, { args: [document] });
  await helpIn('selection');
}

/** Ends the program; a program still running would take the next launch as a second instance. */
async function stop() {
  const pid = windowPid(display.display);
  await app.close();
  await waitFor(() => !isAlive(pid), { what: 'the program to end' });
}

async function restart() {
  await stop();
  await start();
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  openedAddresses = installFakeOpener(home);
  document = home.write(
    'docs/help.qvn',
    documentText([
      ['Alpha', 'root', 'a0'],
      ['Inner', 'Alpha', 'a0'],
      ['Beta', 'root', 'a1'],
    ]),
  );
  await start();
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('the help shows the hints of the current context and follows it', async () => {
  let shown = await helpIn('selection');
  assert.equal(shown.badge, 'modeselection');
  assert.equal(shown.panel, 'help');
  assert.ok(shown.texts.includes('You are in selection mode. Double-click an item to edit it and enter edit mode.'));
  assert.ok(shown.texts.includes('You can only select items in the active column.'));
  await app.screenshot('help-selection');

  // Editing, and back.
  await app.keys('enter');
  shown = await helpIn('edition');
  assert.deepEqual(shown.texts, [
    'You are in edit mode. Items behave as text editors.',
    'Focused editor style:',
    'Currently editing',
    'Press ESC or click outside to exit edit mode.',
    'Edit Mode Guide',
    'Quick Start Guide',
  ]);
  await app.keys('escape');
  await helpIn('selection');

  // A dialog: the settings' links, one of them opened by the system's opener.
  await openSettings();
  shown = await helpIn('dialog-settings');
  assert.equal(shown.badge, 'overlaysettings');
  assert.deepEqual(shown.texts, [
    'General Settings',
    'Interface Settings',
    'Printing - Receipt Printer',
    'Printing - PDF Export',
    'Printing - MQTT',
  ]);
  await app.screenshot('help-settings-dialog');
  await clickOn('.help-link', 'Interface Settings');
  await waitFor(() => openedAddresses().length === 1, { what: 'the opened help page' });
  assert.deepEqual(openedAddresses(), ['https://quorvane.app/support/settings/interface']);
  assert.equal(await dialogOpen(), true, 'the link leaves the dialog open');
  await closeSettings();
  await helpIn('selection');

  // A drag, held while the help is read, then cancelled with Escape; once with the
  // hints and once with the shortcuts.
  const dragBeta = async () => {
    const from = await centreOf('.item-container .editor', 'Beta');
    await app.pointer([{ move: from }, { down: 0 }, { move: [from[0] + 20, from[1] + 40], steps: 4 }, { pause: 50 }], { release: false });
    return helpIn('drag');
  };
  shown = await dragBeta();
  assert.deepEqual(shown.texts, ['Press ESC to cancel the drag operation.', 'Hold CTRL to duplicate items instead of moving them.']);
  await app.keys('escape');
  await helpIn('selection');
  await clickOn('.help-bar__button[title="Toggle keyboard shortcuts"]');
  await waitFor(() => storedValue('helpActivePanel') === 'shortcuts', { what: 'the stored panel' });
  shown = await dragBeta();
  assert.equal(shown.panel, 'shortcuts');
  assert.deepEqual(shown.texts, ['Duplicate the selection by dragging.Ctrl', 'Cancel the drag action.Escape']);
  await app.keys('escape');
  await helpIn('selection');
  await clickOn('.help-bar__button[title="Toggle help documentation"]');
  await waitFor(() => storedValue('helpActivePanel') === 'help', { what: 'the help panel stored' });
});

test('F1 and the close button hide the help, F1 brings it back; a narrow window hides it', async () => {
  await clickOn('.help-bar__button[title="Close help menu"]');
  await waitFor(async () => (await help()) === null, { what: 'the help hidden' });
  await waitFor(() => storedValue('showHelp') === false, { what: 'showHelp stored off' });
  await app.keys('f1');
  await helpIn('selection');
  await waitFor(() => storedValue('showHelp') === true, { what: 'showHelp stored on' });

  const size = (width, height) => app.invoke('plugin:window|set_size', { value: { type: 'Logical', data: { width, height } } });
  await size(680, 600);
  await waitFor(async () => (await help()) === null, { what: 'the help hidden in a narrow window' });
  await size(1100, 700);
  await helpIn('selection');
});

test('the settings dialog writes a general setting to configuration.json, which holds after a restart', async () => {
  let shown = await openSettings();
  assert.deepEqual(shown, {
    tab: 'general',
    rows: [
      ['Progression Calculation Mode', 'By level (average of children)'],
      ['Send Error Reports Automatically', false],
      ['Update Channel', 'Stable'],
    ],
  });
  await app.screenshot('settings-general');

  await clickControl('Update Channel');
  await clickOn('[role=option]', 'Beta');
  await clickControl('Send Error Reports Automatically');
  await waitFor(() => storedValue('updateChannel') === 'beta' && storedValue('userAcceptedErrorReporting') === true,
    { what: 'the general settings in configuration.json' });

  // The interface tab, kept across closing and reopening.
  await clickOn('.settings-dialog [role=tab]', 'Interface');
  shown = await waitFor(() => settingsShown().then((s) => s.tab === 'interface' && s), { what: 'the interface tab' });
  assert.deepEqual(shown.rows, [
    ['Show Help & Shortcuts', true],
    ['Hide Connectors', false],
    ['Hide Column Headers', false],
    ['Hide Column buttons in Header', false],
    ['Hide Floating Action Menu', false],
    ["Hide 'Create a new item' Button", false],
  ]);
  await clickControl('Hide Column Headers');
  await waitFor(() => storedValue('hideColumnHeaders') === true, { what: 'hideColumnHeaders stored' });
  await waitFor(() => page(`return !document.querySelector('.column-title');`), { what: 'the column headers hidden' });
  await clickControl('Hide Column Headers');
  await waitFor(() => page(`return !!document.querySelector('.column-title');`), { what: 'the column headers back' });
  await waitFor(() => storedValue('hideColumnHeaders') === false, { what: 'hideColumnHeaders stored off' });
  await closeSettings();
  assert.equal((await openSettings()).tab, 'interface');
  await closeSettings();

  await restart();
  shown = await openSettings();
  assert.deepEqual(shown, {
    tab: 'general',
    rows: [
      ['Progression Calculation Mode', 'By level (average of children)'],
      ['Send Error Reports Automatically', true],
      ['Update Channel', 'Beta'],
    ],
  });
  await closeSettings();
});

test('the application menu opens the settings; typed values the settings do not offer change nothing', async () => {
  await clickOn('[data-icon=bars]');
  await clickOn('.kit-menu-entry', 'Settings');
  await waitFor(dialogOpen, { what: 'the settings dialog from the menu' });
  const before = readFileSync(home.settingsFile, 'utf8');

  // Typed into the closed select: no option starts with these letters, so nothing is chosen or written.
  await page(`document.querySelectorAll('.settings-dialog [role=combobox]')[1].focus(); return true;`);
  await app.keys('nightly', 'x', 'z');
  await app.settled();
  assert.deepEqual((await settingsShown()).rows[2], ['Update Channel', 'Beta']);
  await closeSettings();
  assert.equal(readFileSync(home.settingsFile, 'utf8'), before);

  // Values written into the file by hand that the schema refuses are not taken.
  await stop();
  const file = settings();
  file.updateChannel = { value: 'nightly' };
  file.userAcceptedErrorReporting = { value: 'yes' };
  writeFileSync(home.settingsFile, JSON.stringify(file));
  await start();
  assert.deepEqual((await openSettings()).rows, [
    ['Progression Calculation Mode', 'By level (average of children)'],
    ['Send Error Reports Automatically', false],
    ['Update Channel', 'Stable'],
  ]);
  await closeSettings();
  await waitFor(() => storedValue('updateChannel') === 'stable' && storedValue('userAcceptedErrorReporting') === false,
    { what: 'the refused values replaced in configuration.json' });
});
