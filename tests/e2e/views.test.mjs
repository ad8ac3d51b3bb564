// The outline through the real program: columns, selection, editing in place,
// check boxes, drag and drop and the clipboard; each change read back from the
// saved document.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome, launch, runProgram, waitFor, steady } from './harness.mjs';

// The editor saves 500 ms after the last key, the document 500 ms after that: a pause this
// long, where nothing may be written, would have seen a save.
const SAVED_AFTER_MS = 1400;

let display;
let home;
let app;
let file;

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

/** Records from [name, parent, position, finished?]. */
function documentText(rows) {
  return JSON.stringify(
    rows.map(([name, parent, position, finished = false]) => ({
      id: idOf(name),
      parent_id: parent === 'root' || parent === 'trash' ? parent : idOf(parent),
      position,
      text: name,
      finished,
      finishedAt: null,
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    })),
  );
}

/** The saved tree as "A(B, C[x]), D", read from the file. */
function savedOutline() {
  const items = JSON.parse(readFileSync(file, 'utf8'));
  const below = (parent) =>
    items
      .filter((item) => item.parent_id === parent)
      .sort((a, b) => (a.position < b.position ? -1 : a.position > b.position ? 1 : 0))
      .map((item) => {
        const children = below(item.id);
        return `${item.text}${item.finished ? '[x]' : ''}${children ? `(${children})` : ''}`;
      })
      .join(', ');
  return below('root');
}

/** The saved outline stays as it is: a save would have come within the pause. */
async function expectKept(outline) {
  await sleep(SAVED_AFTER_MS);
  assert.equal(savedOutline(), outline);
}

async function expectSaved(outline) {
  await waitFor(() => savedOutline() === outline, { what: () => `${outline} saved (have ${savedOutline()})` }).catch((error) => {
    assert.equal(savedOutline(), outline, error.message);
  });
}

/** Opens a new document of these rows, as if given on the command line; editing is ended first. */
async function open(name, rows) {
  await app.keys('escape', 'escape');
  file = home.write(`docs/${name}.qvn`, documentText(rows));
  // A later launch hands the document to the running program.
  const later = runProgram(home, [file]);
  assert.equal(later.status, 0, later.stderr);
  await waitFor(() => rowStates().then((s) => s[rows[0][0]] === 'selected'), { what: `${name} open, its first row selected` });
}

/** Text of each drawn row to its display state (rows far from a long column's view are drawn empty). */
async function rowStates() {
  const reply = await app.run(`return Object.fromEntries([...document.querySelectorAll('.item-container')]
    .filter((row) => row.querySelector('.editor')).map((row) => [row.querySelector('.editor').textContent, row.dataset.state]));`);
  return reply.value ?? {};
}

/** The viewport box of a row's inner box, found by its text. */
async function box(text, selector = '.item') {
  const reply = await app.run(
    `const row = [...document.querySelectorAll('.item-container')].find((r) => r.querySelector('.editor')?.textContent === a[0]);
     if (!row) return null;
     const r = (a[1] === '.item-container' ? row : row.querySelector(a[1])).getBoundingClientRect();
     return { x: r.x, y: r.y, width: r.width, height: r.height };`,
    text,
    selector,
  );
  assert.ok(reply.value, `no row ${text}`);
  return reply.value;
}

const centre = (b) => [Math.round(b.x + b.width / 2), Math.round(b.y + b.height / 2)];

/** A click on the row's text, which selects it. */
async function click(text) {
  const b = await steady(() => box(text, '.editor'), { what: `${text.slice(0, 20)} at rest` });
  await app.pointer([{ move: [Math.round(b.x + 3), Math.round(b.y + b.height / 2)] }, { down: 0 }, { up: 0 }]);
  await waitFor(() => rowStates().then((s) => s[text] === 'selected'), { what: `${text.slice(0, 20)} selected` });
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  const first = home.write('docs/start.qvn', documentText([['Start', 'root', 'a0']]));
  app = await launch(home, { args: [first] });
  await waitFor(() => rowStates().then((s) => s.Start !== undefined), { what: 'the document given on the command line' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

const flat3 = [
  ['Alpha', 'root', 'a0'],
  ['Beta', 'root', 'a1'],
  ['Gamma', 'root', 'a2'],
];

test('the document given on the command line opens with its first item selected', async () => {
  assert.deepEqual(await rowStates(), { Start: 'selected' });
  const header = await app.run(`return document.querySelector('.column-title').textContent;`);
  assert.equal(header.value, 'start');
  await app.screenshot('views-start');
});

test('the application menu lists its entries with their keys', async () => {
  const bars = (await app.run(`const r = document.querySelector('[data-icon=bars]').getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`)).value;
  await app.pointer([{ move: bars }, { down: 0 }, { up: 0 }]);
  const entries = () => app.run(`return [...document.querySelectorAll('.kit-menu-entry')].map((e) => e.textContent);`).then((r) => r.value);
  await waitFor(() => entries().then((e) => e.length > 0), { what: 'the application menu' });
  assert.deepEqual(await entries(), [
    'New FileCtrlN',
    'New from TemplateCtrlShiftN',
    'Open FileCtrlO',
    'Close FileCtrlShiftW',
    'PrintCtrlP',
    'Trash',
    'SettingsCtrl,',
    'Check for Updates',
    'Help & Support',
  ]);
  await app.screenshot('views-app-menu');
  await app.keys('escape');
  await waitFor(() => entries().then((e) => e.length === 0), { what: 'the menu to close' });
});

test('columns: clicks and arrow keys select and open items', async () => {
  await open('chain', [
    ['A', 'root', 'a0'],
    ['B', 'A', 'a0'],
    ['C', 'B', 'a0'],
    ['D', 'C', 'a0'],
  ]);
  await click('B');
  await app.keys('right', 'right');
  await waitFor(() => rowStates().then((s) => s.D === 'selected'), { what: 'D selected' });
  const states = await rowStates();
  assert.deepEqual([states.A, states.B, states.C, states.D], ['path', 'path', 'path', 'selected']);
  const layout = await app.run(`const w = innerWidth; const cols = [...document.querySelectorAll('.column')];
    return { w, widths: cols.map((c) => c.getBoundingClientRect().width), transform: document.querySelector('.column-strip').style.transform,
      paths: document.querySelectorAll('.connector-layer path').length };`);
  const { w, widths, transform } = layout.value;
  const shown = Math.max(1, Math.floor(w / 350));
  assert.equal(widths.length, 5);
  for (const width of widths) assert.ok(Math.abs(width - w / shown) < 0.5, `column ${width} of ${w / shown}`);
  assert.ok(Math.abs(parseFloat(/translateX\((.*)px\)/.exec(transform)[1]) + (5 - shown) * (w / shown)) < 0.01, transform);
  await waitFor(() => app.run(`return document.querySelectorAll('.connector-layer path').length;`).then((r) => r.value === 3), { what: 'connectors' });
  await app.keys('up');
  await app.screenshot('views-columns');
});

test('editing in place: typing, Enter, Tab and Escape', async () => {
  await open('edit', flat3);
  await click('Alpha');
  await app.keys('enter');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'editing' && s.Beta === 'can-editing'), { what: 'editing Alpha' });
  await app.editing('Alpha');
  await app.keys('end', 'x', ' ', ' ', 'y');
  await expectSaved('Alphax y, Beta, Gamma');
  await app.keys('enter');
  await app.editing('');
  await app.keys('Delta');
  await app.keys('tab');
  await expectSaved('Alphax y(Delta), Beta, Gamma');
  await app.screenshot('views-editing');
  await app.keys('escape');
  await waitFor(() => rowStates().then((s) => s.Delta === 'selected'), { what: 'editing ended' });
  await app.keys('enter', 'escape');
  await waitFor(() => rowStates().then((s) => s.Delta === 'selected'), { what: 'editing ended again' });
  await expectKept('Alphax y(Delta), Beta, Gamma');
});

test('a paste into the text is one line, clipped to 1,000 characters', async () => {
  await open('paste', [['A'.repeat(990), 'root', 'a0'], ...flat3.slice(1)]);
  await app.invoke('plugin:clipboard-manager|write_text', { text: 'one\ntwo  three' });
  await click('A'.repeat(990));
  await app.keys('enter');
  await app.editing('A'.repeat(990));
  await app.keys('end', 'ctrl+v');
  await expectSaved(`${'A'.repeat(990)}one two t, Beta, Gamma`);
  await app.keys('escape');
});

test('arrows carry the editing and the caret offset to the next and previous items', async () => {
  await open('caret', flat3);
  await click('Alpha');
  await app.keys('enter');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'editing'), { what: 'editing Alpha' });
  const caret = async () =>
    (await app.run(`const s = getSelection(); return [s.anchorNode && s.anchorNode.parentElement.closest('.editor').textContent, s.anchorOffset];`)).value;
  await waitFor(async () => (await caret())[1] === 5, { what: 'the caret at the end of Alpha' });
  await app.keys('down');
  await waitFor(() => rowStates().then((s) => s.Beta === 'editing'), { what: 'editing Beta' });
  await waitFor(async () => JSON.stringify(await caret()) === JSON.stringify(['Beta', 4]), { what: 'the caret at the end of Beta' });
  await app.keys('left', 'left', 'up');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'editing'), { what: 'editing Alpha again' });
  await waitFor(async () => JSON.stringify(await caret()) === JSON.stringify(['Alpha', 2]), { what: 'the caret at offset 2 of Alpha' });
  await app.keys('up', 'shift+enter');
  await app.settled();
  assert.equal((await rowStates()).Alpha, 'editing');
  await app.keys('escape');
  await expectKept('Alpha, Beta, Gamma');
});

test('the check box finishes an item and unfinishes it', async () => {
  await open('check', flat3);
  const b = await box('Beta', '.item-checkbox');
  await app.pointer([{ move: centre(b) }, { down: 0 }, { up: 0 }]);
  await expectSaved('Alpha, Beta[x], Gamma');
  await app.pointer([{ move: centre(b) }, { down: 0 }, { up: 0 }]);
  await expectSaved('Alpha, Beta, Gamma');
});

test('each progress ring shows the progress of its own item in the tooltip', async () => {
  await open('rings', [
    ['Half', 'root', 'a0'],
    ['Quarter', 'root', 'a1'],
    ['H1', 'Half', 'a0', true],
    ['H2', 'Half', 'a1'],
    ['Q1', 'Quarter', 'a0', true],
    ['Q2', 'Quarter', 'a1'],
    ['Q3', 'Quarter', 'a2'],
    ['Q4', 'Quarter', 'a3'],
  ]);
  const tooltip = async () => (await app.run(`return document.querySelector('.ring-tooltip')?.textContent ?? null;`)).value;
  for (const [text, shown] of [['Half', '50 %'], ['Quarter', '25 %']]) {
    await app.pointer([{ move: centre(await box(text, '.progress-ring')) }]);
    await waitFor(async () => (await tooltip()) === shown, { what: async () => `the tooltip of ${text} (have ${await tooltip()})` });
    await app.pointer([{ move: [2, 2] }]);
    await waitFor(async () => (await tooltip()) === null, { what: `the tooltip of ${text} closed` });
  }
});

async function drag(from, to, { zone, hold = [] }) {
  const a = await box(from);
  const b = await box(to, '.item-container');
  const y = zone === 'before' ? b.y + 3 : zone === 'after' ? b.y + b.height - 3 : b.y + b.height / 2;
  const start = [Math.round(a.x + 60), Math.round(a.y + a.height / 2)];
  await app.pointer(
    [{ move: start }, { down: 0 }, { move: [start[0] + 15, start[1] + 15], steps: 3 }, { move: [Math.round(b.x + b.width / 2), Math.round(y)], steps: 8 }, { pause: 100 }, { up: 0 }],
    { hold },
  );
}

test('drag and drop before, after and into an item, and a copy with the modifier', async () => {
  await open('drag', flat3);
  await drag('Alpha', 'Gamma', { zone: 'after' });
  await expectSaved('Beta, Gamma, Alpha');
  await drag('Alpha', 'Beta', { zone: 'before' });
  await expectSaved('Alpha, Beta, Gamma');
  await drag('Gamma', 'Alpha', { zone: 'in' });
  await expectSaved('Alpha(Gamma), Beta');
  await click('Beta');
  await drag('Beta', 'Alpha', { zone: 'in', hold: ['ctrl'] });
  await expectSaved('Alpha(Gamma, Beta), Beta');
  await app.screenshot('views-dropped');
});

test('copy, cut and paste of subtrees', async () => {
  await open('clipboard', [
    ['P', 'root', 'a0'],
    ['P1', 'P', 'a0', true],
    ['P2', 'P', 'a1'],
    ['Q', 'root', 'a1'],
  ]);
  await click('P');
  await app.keys('ctrl+c');
  await waitFor(async () => (await app.invoke('plugin:clipboard-manager|read_text')).value === '- [ ] P\n  - [x] P1\n  - [ ] P2', { what: 'copied text' });
  await click('Q');
  await app.keys('ctrl+v');
  await expectSaved('P(P1[x], P2), Q, P(P1[x], P2)');
  await click('Q');
  await app.keys('ctrl+x');
  await expectSaved('P(P1[x], P2), P(P1[x], P2)');
  assert.equal((await app.invoke('plugin:clipboard-manager|read_text')).value, '- [ ] Q');
  await app.invoke('plugin:clipboard-manager|write_text', { text: '- [ ] one\r\n    - [X] two\r\n  - [ ] three' });
  await click('P2');
  await app.keys('ctrl+v');
  await expectSaved('P(P1[x], P2, one(two[x], three)), P(P1[x], P2)');
  await app.keys('ctrl+z');
  await expectSaved('P(P1[x], P2), P(P1[x], P2)');
});

test('the context menu: none on a header, the column menu on the empty list, the item menu on a row', async () => {
  await open('menu', flat3);
  const menuTexts = async () =>
    (await app.run(`return [...document.querySelectorAll('.kit-context-menu--root .kit-context-entry')].map((e) => e.textContent);`)).value;
  const header = (await app.run(`const r = document.querySelector('.column-header').getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`)).value;
  await app.pointer([{ move: header }, { down: 2 }, { up: 2 }]);
  await sleep(300);  // a menu would open meanwhile
  assert.deepEqual(await menuTexts(), []);
  const gamma = await box('Gamma', '.item-container');
  await app.pointer([{ move: [Math.round(gamma.x + gamma.width / 2), Math.round(gamma.y + gamma.height + 120)] }, { down: 2 }, { up: 2 }]);
  await waitFor(() => menuTexts().then((t) => t.length > 0), { what: 'the column menu' });
  assert.deepEqual((await menuTexts()).map((t) => t.replace(/Ctrl.*$/, '')), ['Create New Item', 'Print', 'Paste']);
  await app.keys('escape');
  await click('Beta');
  const beta = await box('Beta', '.editor');
  await app.pointer([{ move: [Math.round(beta.x + 5), Math.round(beta.y + beta.height / 2)] }, { down: 2 }, { up: 2 }]);
  await waitFor(() => menuTexts().then((t) => t.some((e) => e.startsWith('Delete'))), { what: 'the item menu' });
  await app.screenshot('views-context-menu');
  const entry = (await app.run(`const e = [...document.querySelectorAll('.kit-context-entry')].find((x) => x.textContent.startsWith('Delete')).getBoundingClientRect(); return [Math.round(e.x + 20), Math.round(e.y + e.height / 2)];`)).value;
  await app.pointer([{ move: entry }, { pause: 100 }, { down: 0 }, { up: 0 }]);
  await expectSaved('Alpha, Gamma');
  assert.equal(JSON.parse(readFileSync(file, 'utf8')).find((item) => item.text === 'Beta').parent_id, 'trash');
});

test('the keyboard alone: indent, unindent, move, undo, redo, create and finish', async () => {
  await open('keys', flat3);
  await waitFor(() => rowStates().then((s) => s.Alpha === 'selected'), { what: 'Alpha selected' });
  await app.keys('down');
  await waitFor(() => rowStates().then((s) => s.Beta === 'selected'), { what: 'Beta selected' });
  await app.keys('tab');
  await expectSaved('Alpha(Beta), Gamma');
  await app.keys('shift+tab');
  await expectSaved('Alpha, Beta, Gamma');
  await app.keys('ctrl+down');
  await expectSaved('Alpha, Gamma, Beta');
  await app.keys('ctrl+z');
  await expectSaved('Alpha, Beta, Gamma');
  await app.keys('ctrl+y');
  await expectSaved('Alpha, Gamma, Beta');
  await app.keys('shift+enter');
  await app.editing('');
  // Lower case: synthesised upper-case letters depend on the input source's earlier state.
  await app.keys('delta', 'escape');
  await waitFor(() => rowStates().then((s) => s.delta === 'selected'), { what: 'the new item selected' });
  await app.keys('space');
  await expectSaved('Alpha, Gamma, Beta, delta[x]');
});

test('a long column: rows are laid out near the view only, and the one shown is the one edited', async () => {
  const rows = [['Long', 'root', 'a0']];
  for (let n = 0; n < 400; n++) rows.push([`Row ${n}`, 'Long', `a${n.toString(36).padStart(3, '0')}`]);
  await open('long', rows);
  const column = `document.querySelectorAll('.column')[1]`;
  await waitFor(() => app.run(`return ${column}.querySelectorAll('.item-container').length;`).then((r) => r.value === 400), { what: 'all 400 rows' });
  await app.run(`${column}.querySelector('.kit-scroll-pane__viewport').scrollTop = 7000; return 1;`);
  const seen = await waitFor(async () => {
    const reply = await app.run(`const view = ${column}.querySelector('.kit-scroll-pane__viewport').getBoundingClientRect();
      const row = document.elementFromPoint(view.x + 60, view.y + view.height / 2)?.closest('.item-container');
      const all = [...${column}.querySelectorAll('.item-container')];
      const laidOut = all.filter((r) => r.offsetHeight > 0).length;
      const drawn = all.filter((r) => r.querySelector('.editor')).length;
      const text = row?.querySelector('.editor')?.textContent;
      return text ? { text, laidOut, drawn } : null;`);
    return reply.value;
  }, { what: 'a row in the middle of the view' });
  // 7,000 px of 35 px rows, plus half a view: about row 210.
  const index = Number(seen.text.slice(4));
  assert.ok(index > 200 && index < 230, seen.text);
  assert.ok(seen.laidOut < 200, `${seen.laidOut} rows laid out`);
  assert.ok(seen.drawn < 200, `${seen.drawn} rows drawn`);
  await click(seen.text);
  await app.keys('down', 'enter');
  await app.editing(`Row ${index + 1}`);
  await app.keys('end', 'x', 'escape');
  const saved = await waitFor(() => {
    const items = JSON.parse(readFileSync(file, 'utf8'));
    return items.some((item) => item.text === `Row ${index + 1}x`) && items;
  }, { what: `Row ${index + 1} edited` });
  assert.equal(saved.filter((item) => item.text.endsWith('x')).length, 1);
  // Editing, scrolled far away: the arrow still carries the editing, and the key typed right
  // after it, to the next row.
  await app.keys('enter');
  await app.editing(`Row ${index + 1}x`);
  await app.run(`${column}.querySelector('.kit-scroll-pane__viewport').scrollTop = 0; return 1;`);
  await waitFor(() => app.run(`return ${column}.querySelector('.kit-scroll-pane__viewport').scrollTop === 0;`).then((r) => r.value), { what: 'the column scrolled to the top' });
  await app.keys('down', 'y', 'escape');
  await waitFor(() => JSON.parse(readFileSync(file, 'utf8')).some((item) => item.text.replace('y', '') === `Row ${index + 2}` && item.text.includes('y')),
    { what: `Row ${index + 2} edited` });
});

/** The test bridge's view of the store. */
const storeValue = (expression) => app.run(`const store = window.__QUORVANE_TEST__.store; return ${expression};`).then((r) => r.value);

test('one Ctrl+Z right after typing takes exactly the typing back', async () => {
  // A document just opened: the typing is the only step there is to undo.
  await open('undo', flat3);
  await app.keys('enter');
  await app.editing('Alpha');
  await app.keys('end', 'x', 'y', 'ctrl+z');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'editing'), { what: 'Alpha shown as it was' });
  await expectKept('Alpha, Beta, Gamma');
  // The typing was stored as its own step and undone: redo brings exactly it back.
  await app.keys('ctrl+y');
  await expectSaved('Alphaxy, Beta, Gamma');
  await app.keys('ctrl+z');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'editing'), { what: 'the typing taken back again' });
  await app.keys('escape');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'selected'), { what: 'Alpha selected' });
  await app.keys('down', 'space');
  await expectSaved('Alpha, Beta[x], Gamma');
  await app.keys('up', 'enter');
  await app.editing('Alpha');
  await app.keys('end', 'q', 'ctrl+z');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'editing'), { what: 'the q taken back' });
  await expectSaved('Alpha, Beta[x], Gamma');
  assert.equal(await storeValue('store.transactions.redoStack.length'), 1);
  await app.keys('escape');
});

test('the application menu gives the keys back to the outline when it closes by Escape or by a click outside', async () => {
  await open('appmenu', flat3);
  const bars = () => app.run(`const r = document.querySelector('[data-icon=bars]').getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`).then((r) => r.value);
  const menuShown = () => app.run(`return document.querySelectorAll('.kit-menu-entry').length > 0;`).then((r) => r.value);
  const focusOnPage = () => app.run(`return document.activeElement === document.body;`).then((r) => r.value);
  // The button is clicked once it has stopped moving, and again if that click found the page not ready for it.
  const openMenu = () =>
    waitFor(async () => {
      if (await menuShown()) return true;
      const at = await steady(bars, { what: 'the menu button in place' });
      await app.pointer([{ move: at }, { down: 0 }, { up: 0 }]);
      return waitFor(menuShown, { timeout: 2000, what: 'the application menu' }).then(() => true, () => false);
    }, { what: 'the application menu' });
  await openMenu();
  await app.keys('escape');
  await waitFor(async () => !(await menuShown()), { what: 'the menu closed by Escape' });
  await waitFor(focusOnPage, { what: 'the focus off the menu button' });
  await app.keys('down');
  await waitFor(() => rowStates().then((s) => s.Beta === 'selected'), { what: 'Beta selected by the arrow' });
  await openMenu();
  const empty = await box('Gamma', '.item-container');
  await app.pointer([{ move: [Math.round(empty.x + empty.width / 2), Math.round(empty.y + empty.height + 150)] }, { down: 0 }, { up: 0 }]);
  await waitFor(async () => !(await menuShown()), { what: 'the menu closed by a click outside' });
  await waitFor(focusOnPage, { what: 'the focus off the menu button' });
  await app.keys('space');
  await expectSaved('Alpha, Beta[x], Gamma');
  assert.equal((await rowStates()).Beta, 'selected');
});

test('Ctrl+Shift+N opens the template dialog on a document', async () => {
  await open('template', flat3);
  await app.keys('ctrl+shift+n');
  await waitFor(() => app.run(`return !!document.querySelector('[data-template=stress-test]');`).then((r) => r.value), { what: 'the template dialog' });
  await app.keys('escape');
  await waitFor(() => app.run(`return !document.querySelector('.kit-dialog');`).then((r) => r.value), { what: 'the dialog closed' });
  assert.equal((await rowStates()).Alpha, 'selected');
});

test('the selected row stays inside the visible part of its column', async () => {
  const rows = [];
  for (let n = 0; n < 60; n++) rows.push([`Row ${String(n).padStart(2, '0')}`, 'root', `a${n.toString(36).padStart(2, '0')}`]);
  await open('inview', rows);
  /** The selected row's box against its list's visible area, which ends at the floating bar over it. */
  const selectedInView = () =>
    app.run(`const row = document.querySelector('.item-container[data-state=selected]');
      if (!row) return null;
      const box = row.querySelector('.item').getBoundingClientRect();
      const area = row.closest('.kit-scroll-pane__viewport').getBoundingClientRect();
      const bar = document.querySelector('[data-floating-menu]')?.getBoundingClientRect();
      const bottom = bar && bar.left < box.right && bar.right > box.left ? Math.min(area.bottom, bar.top) : area.bottom;
      return { text: row.querySelector('.editor').textContent, inside: box.top >= area.top && box.bottom <= bottom, top: box.top, bottom, window: innerHeight };`).then((r) => r.value);
  const expectInView = async (text, after) => {
    await waitFor(async () => {
      const seen = await selectedInView();
      return seen?.text === text && seen.inside;
    }, { what: `${text} selected and in view after ${after}` });
  };
  await app.keys(...Array(30).fill('down'));
  await expectInView('Row 30', '30 presses of the down arrow');
  await app.keys('end');
  await expectInView('Row 59', 'End');
  await app.keys('home');
  await expectInView('Row 00', 'Home');
  await app.keys('ctrl+end');
  await expectInView('Row 00', 'Ctrl+End');
  await expectSaved(rows.slice(1).map(([name]) => name).concat('Row 00').join(', '));
});

test('the copy icon of a Ctrl-drag shows over the accent-filled row it is dropped into', async () => {
  await open('copyicon', flat3);
  await click('Beta');
  const from = await box('Beta');
  const to = await box('Alpha', '.item-container');
  const start = [Math.round(from.x + 60), Math.round(from.y + from.height / 2)];
  const over = [Math.round(to.x + to.width / 2), Math.round(to.y + to.height / 2)];
  const moves = [[start[0] + 15, start[1] - 5], [over[0], over[1] + 5], over].map(([x, y]) => ({ type: 'pointerMove', x, y, origin: 'viewport', duration: 50 }));
  const pointer = [{ type: 'pointerMove', x: start[0], y: start[1], origin: 'viewport' }, { type: 'pointerDown', button: 0 }, ...moves];
  await app.actions(
    [
      { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: pointer },
      { type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: '\uE009' }, ...pointer.slice(1).map(() => ({ type: 'pause', duration: 0 }))] },
    ],
    { release: false },
  );
  const icon = await waitFor(
    () =>
      app.run(`const icon = document.querySelector('.drag-clone__copy');
        const alpha = [...document.querySelectorAll('.item-container')].find((r) => r.querySelector('.editor').textContent === 'Alpha');
        if (!icon || alpha.dataset.state !== 'dragover-in') return null;
        const r = icon.getBoundingClientRect();
        return { x: Math.round(r.x), y: Math.round(r.y), width: Math.round(r.width), height: Math.round(r.height) };`).then((r) => r.value),
    { what: 'the copy icon over Alpha taking the drop' },
  );
  const shot = home.file('copy-icon.png');
  const windowId = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Quorvane$'], { env: home.env, encoding: 'utf8' }).stdout.trim().split('\n')[0];
  const grab = spawnSync('import', ['-window', windowId, '-crop', `${icon.width}x${icon.height}+${icon.x}+${icon.y}`, '+repage', shot], { env: home.env, timeout: 15000 });
  assert.equal(grab.status, 0, String(grab.stderr));
  await app.actions([
    { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerUp', button: 0 }] },
    { type: 'key', id: 'keyboard', actions: [{ type: 'pause', duration: 0 }, { type: 'keyUp', value: '\uE009' }] },
  ]);
  // The glyph in the accent colour, on a ground that is not the accent: the icon can be seen.
  const colours = spawnSync('convert', [shot, '-depth', '8', 'txt:-'], { encoding: 'utf8' }).stdout.split('\n').slice(1).filter(Boolean).map((line) => /#([0-9A-F]{6})/i.exec(line)[1].toLowerCase());
  const near = (hex, [r, g, b]) => Math.abs(parseInt(hex.slice(0, 2), 16) - r) + Math.abs(parseInt(hex.slice(2, 4), 16) - g) + Math.abs(parseInt(hex.slice(4, 6), 16) - b) < 40;
  const accent = colours.filter((hex) => near(hex, [0x32, 0x80, 0xff])).length;
  assert.ok(accent > 0 && accent < colours.length * 0.6, `${accent} of ${colours.length} pixels in the accent colour`);
  await expectSaved('Alpha(Beta), Beta, Gamma');
});

test('a resting pointer does not take the highlight from the arrows in the move picker and the trash menu', async () => {
  const rows = [];
  for (let n = 0; n < 40; n++) rows.push([`Item ${String(n).padStart(2, '0')}`, 'root', `a${n.toString(36).padStart(2, '0')}`]);
  for (let n = 0; n < 40; n++) rows.push([`Gone ${String(n).padStart(2, '0')}`, 'trash', `a${n.toString(36).padStart(2, '0')}`]);
  await open('resting', rows);
  // The pointer rests where the dialogs open, in the middle of the window.
  const middle = (await app.run(`return [Math.round(innerWidth / 2), Math.round(innerHeight / 2)];`)).value;
  await app.pointer([{ move: middle }]);
  const highlighted = () => app.run(`return document.querySelector('.tree-row[data-highlighted]')?.textContent ?? null;`).then((r) => r.value);
  /** The list's scrolling has come to rest: two frames apart, the same place. */
  const listAtRest = () =>
    app.run(`const list = document.querySelector('.tree-list .kit-scroll-pane__viewport');
      if (!list) return false;
      const top = list.scrollTop;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return top > 0 && list.scrollTop === top;`).then((r) => r.value);
  const focused = (selector) => waitFor(() => app.run(`return !!document.activeElement?.closest(a[0]);`, selector).then((r) => r.value), { what: `${selector} focused` });

  const onRoot = (what) => waitFor(() => highlighted().then((text) => text?.includes('Root')), { what });
  await app.keys('ctrl+left');
  // The dialog first focuses its close button; the search field takes the keys.
  await focused('.picker-dialog input');
  await onRoot('the move picker on Root');
  await app.keys(...Array(25).fill('down'));
  await waitFor(listAtRest, { what: 'the picker list scrolled' });
  assert.equal(await highlighted(), 'Item 25');
  await app.keys('enter');
  await waitFor(() => savedOutline().includes('Item 25(Item 00)'), { what: 'Item 00 moved under Item 25' });

  await app.keys('ctrl+k');
  await focused('.command-menu');
  await app.keys('open trash');
  await waitFor(() => app.run(`return document.querySelector('.command-menu__row[data-highlighted]')?.getAttribute('aria-label');`).then((r) => r.value === 'Open Trash'), { what: '"Open Trash" highlighted' });
  await app.keys('enter');
  await focused('.trash-dialog');
  await app.keys(...Array(25).fill('down'));
  await waitFor(listAtRest, { what: 'the trash list scrolled' });
  assert.equal(await highlighted(), 'Gone 24');
  // Space checks the highlighted row; restored to the top level, it is the one that comes back.
  await app.keys('space', 'enter');
  await focused('.picker-dialog input');
  await onRoot('the restore picker on Root');
  await app.keys('enter');
  await waitFor(() => savedOutline().endsWith('Item 39, Gone 24'), { what: 'Gone 24 restored' });
});

/**
 * Bursts typed as one action each, as fast as the driver sends keys: the keys that move or
 * make the edited item, then the letters that follow them. Each step names the text of the
 * item edited after it.
 */
const BURSTS = [
  [['enter', 'tab', 'sketch'], 'sketch'],
  [['enter', 'gather'], 'gather'],
  [['enter', 'tab', 'review'], 'review'],
  [['enter', 'shift+tab', 'plan'], 'plan'],
  [['ctrl+enter', 'draft'], 'draft'],
  // Enter on the new empty item makes another one after it.
  [['enter', 'enter', 'polish'], 'polish'],
  [['alt+left', ' and ship'], 'plan and ship'],
  [['alt+right', 'ed'], 'drafted'],
  [['enter', 'shift+tab', 'shift+tab', 'launch'], 'launch'],
  // The second Tab finds no item above: it does nothing.
  [['enter', 'tab', 'tab', 'measure'], 'measure'],
  [['ctrl+enter', 'weigh'], 'weigh'],
  [['enter', 'compare'], 'compare'],
  [['alt+left', 'alt+left', ' now'], 'launch now'],
  [['alt+right', 'alt+right', 's'], 'weighs'],
  [['enter', 'shift+tab', 'report'], 'report'],
  [['enter', 'tab', 'summary'], 'summary'],
  [['ctrl+enter', 'figure'], 'figure'],
  [['enter', 'chart'], 'chart'],
  [['enter', 'tab', 'legend'], 'legend'],
  [['enter', 'shift+tab', 'shift+tab', 'appendix'], 'appendix'],
  [['enter', 'enter', 'tab', 'index'], 'index'],
  [['alt+left', 'notes'], 'notes'],
  [['enter', 'tab', 'archive'], 'archive'],
  [['shift+tab', 'd'], 'archived'],
];

test('bursts of Enter, Tab, Shift+Tab, Ctrl+Enter and Alt+arrows with the letters after them keep every letter in place', async () => {
  await open('bursts', [['start', 'root', 'a0']]);
  await app.keys('enter');
  await app.editing('start');
  await app.keys('end');
  for (const [strokes, edited] of BURSTS) {
    await app.keys(...strokes);
    await app.editing(edited).catch(async (error) => {
      assert.fail(`after ${strokes.join(' ')}: ${error.message}; rows ${JSON.stringify(await rowStates())}`);
    });
  }
  await app.keys('escape');
  await expectSaved(
    'start(sketch, gather(review), plan and ship(drafted, , polish)), ' +
      'launch now(measure(weighs, compare), report(summary(figure, chart(legend)), appendix, notes(index), archived))',
  );
});

/** The page's text selection, as the engine reports it. */
const pageSelection = () => app.run(`const s = getSelection(); return { ranges: s.rangeCount, text: s.toString() };`).then((r) => r.value);

test('Ctrl+A selects the items and no text of the page; a click clears a text selection', async () => {
  await open('selectall', flat3);
  await app.keys('ctrl+a');
  await waitFor(() => rowStates().then((s) => s.Alpha === 'selected' && s.Beta === 'selected' && s.Gamma === 'selected'), { what: 'all three selected' });
  await app.settled();
  assert.deepEqual(await pageSelection(), { ranges: 0, text: '' });
  await app.run(`getSelection().selectAllChildren(document.body); return 1;`);
  await click('Beta');
  assert.deepEqual(await pageSelection(), { ranges: 0, text: '' });
});
