// The command menu and the search dialog through the real program: opened by
// their keys, typed into, driven by the arrows and Enter, closed by Escape;
// each effect read back from the saved document or from the rows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome, launch, runProgram, waitFor } from './harness.mjs';

let display;
let home;
let app;
let answers;

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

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

/** The saved root column as "A, B, C". */
function savedRoot(file) {
  const items = JSON.parse(readFileSync(file, 'utf8'));
  return items
    .filter((item) => item.parent_id === 'root')
    .sort((a, b) => (a.position < b.position ? -1 : 1))
    .map((item) => item.text)
    .join(', ');
}

const page = (body, ...args) => app.run(body, ...args).then((r) => r.value);

const rowStates = () =>
  page(`return Object.fromEntries([...document.querySelectorAll('.item-container')]
    .map((row) => [row.querySelector('.editor').textContent, row.dataset.state]));`);

/** The command menu's rows as "kind:label". */
const menuRows = () =>
  page(`return [...document.querySelectorAll('.command-menu__row')].map((r) => r.dataset.kind + ':' + r.getAttribute('aria-label'));`);

const menuHighlight = () => page(`return document.querySelector('.command-menu__row[data-highlighted]')?.getAttribute('aria-label') ?? null;`);

/** Waits until the field with this placeholder has the keyboard focus. */
const focusedField = (placeholder) =>
  waitFor(() => page(`return document.activeElement?.placeholder === a[0];`, placeholder), { what: `"${placeholder}" focused` });

/** Waits until no dialog is drawn. */
const dialogGone = () => waitFor(() => page(`return !document.querySelector('.kit-dialog');`), { what: 'the dialog to close' });

function setAnswers(list) {
  writeFileSync(answers, JSON.stringify(list));
}

async function openByLaunch(file, firstRow) {
  const later = runProgram(home, [file]);
  assert.equal(later.status, 0, later.stderr);
  await waitFor(() => rowStates().then((s) => s[firstRow] === 'selected'), { what: `${firstRow} selected` });
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  answers = home.file('dialog-answers.json');
  setAnswers([]);
  home.env.QUORVANE_TEST_DIALOG_ANSWERS = answers;
  home.write('docs/.keep', '');
  app = await launch(home);
  await waitFor(() => page(`return !!document.querySelector('.files-screen');`), { what: 'the files screen' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('the command menu ranks what is typed, with highlights, and runs the command chosen by the arrows and Enter', async () => {
  const file = home.write('docs/menu.qvn', documentText([['Alpha', 'root', 'a0'], ['Beta', 'root', 'a1'], ['Gamma', 'root', 'a2']]));
  await openByLaunch(file, 'Alpha');

  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  await app.keys('move');
  await waitFor(() => menuRows().then((rows) => rows.length === 6), { what: 'six rows for "move"' });
  assert.deepEqual(await menuRows(), [
    'command:Move To ...',
    'command:Move Up',
    'command:Move Down',
    'command:Move to First Position',
    'command:Move to Last Position',
    'command:Remove Empty Items',
  ]);
  const marks = await page(`return [...document.querySelectorAll('.command-menu__row mark')].map((m) => [m.textContent, getComputedStyle(m).color]);`);
  assert.deepEqual(marks.map(([text]) => text), ['Move', 'Move', 'Move', 'Move', 'Move', 'move']);
  assert.ok(marks.every(([, colour]) => colour === 'rgb(0, 170, 255)'), JSON.stringify(marks));
  await app.screenshot('command-menu-move');

  await app.keys('down', 'down');
  await waitFor(() => menuHighlight().then((label) => label === 'Move Down'), { what: '"Move Down" highlighted' });
  await app.keys('enter');
  await dialogGone();
  await waitFor(() => savedRoot(file) === 'Beta, Alpha, Gamma', { what: () => `Alpha moved down (have ${savedRoot(file)})` });

  // A task found by its text and clicked is selected alone.
  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  await app.keys('gamm');
  await waitFor(() => menuRows().then((rows) => rows.includes('task:Gamma')), { what: 'the task row' });
  const at = await page(`const r = document.querySelector('.command-menu__row[data-kind=task]').getBoundingClientRect();
    return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`);
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
  await waitFor(() => rowStates().then((s) => s.Gamma === 'selected' && s.Alpha === 'none'), { what: 'Gamma selected' });
});

test('a query without accents finds a task written with them, in the command menu and in the search dialog', async () => {
  const file = home.write('docs/accents.qvn', documentText([['Drinks', 'root', 'a0'], ['Café au lait', 'Drinks', 'a0'], ['Tea', 'root', 'a1']]));
  await openByLaunch(file, 'Drinks');

  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  await app.keys('cafe');
  await waitFor(() => menuRows().then((rows) => rows.includes('task:Café au lait')), { what: 'the task row for "cafe"' });
  assert.deepEqual(await page(`return [...document.querySelectorAll('.command-menu__row[data-kind=task] mark')].map((m) => m.textContent);`), ['Café']);
  await app.keys('escape');
  await dialogGone();

  await app.keys('ctrl+f');
  await focusedField('Search tasks...');
  await app.keys('cafe');
  await waitFor(() => page(`return document.querySelector('.tree-row[data-highlighted]')?.textContent === 'Café au lait';`),
    { what: '"Café au lait" highlighted in the search tree' });
  await app.keys('enter');
  await dialogGone();
  await waitFor(() => rowStates().then((s) => s['Café au lait'] === 'selected'), { what: 'Café au lait selected' });
});

test('Escape closes each dialog and gives the keys back to the outline and to the files screen', async () => {
  const file = home.write('docs/keys.qvn', documentText([['One', 'root', 'a0'], ['Two', 'root', 'a1'], ['Three', 'root', 'a2']]));
  await openByLaunch(file, 'One');
  for (const [key, placeholder, next] of [
    ['ctrl+k', 'Type a command or search...', 'Two'],
    ['ctrl+f', 'Search tasks...', 'Three'],
  ]) {
    await app.keys(key);
    await focusedField(placeholder);
    await app.keys('escape');
    await dialogGone();
    await app.keys('down');
    await waitFor(() => rowStates().then((s) => s[next] === 'selected'), { what: `${next} selected after ${key} and Escape` });
  }

  await app.keys('ctrl+shift+w');
  await waitFor(() => page(`return !!document.querySelector('.files-screen');`), { what: 'the files screen' });
  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  const rows = await menuRows();
  assert.deepEqual(rows.slice(0, 4), ['command:New File', 'command:New from Template', 'command:Open File', 'command:Clear Recent Files']);
  assert.ok(rows.slice(4).every((row) => row.startsWith('recent-file:')) && rows.includes(`recent-file:${file}`), JSON.stringify(rows));
  await app.keys('escape');
  await dialogGone();
  // Ctrl+F has no dialog without a document: nothing opens and the files screen keeps the keys.
  await app.focused('.files-screen__panel');
  await app.keys('ctrl+f');
  await sleep(300);  // a dialog would open meanwhile
  assert.equal(await page(`return !!document.querySelector('.kit-dialog');`), false);
  await app.keys('down');
  await waitFor(() => page(`return !!document.querySelector('.files-screen__entry[data-highlighted]');`), { what: 'a files screen entry highlighted' });

  // A recent file chosen in the menu opens.
  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  await app.keys('keys');
  await waitFor(() => menuHighlight().then((label) => label === file), { what: 'keys.qvn highlighted' });
  await app.keys('enter');
  await waitFor(() => rowStates().then((s) => s.One === 'selected'), { what: 'keys.qvn opened' });
  await app.keys('ctrl+shift+w');
  await waitFor(() => page(`return !!document.querySelector('.files-screen');`), { what: 'the files screen again' });
});

test('a task of the 23,430-item Stress Test document is found by the search dialog and landed on', async () => {
  // New from Template through the command menu of the files screen.
  const file = home.file('docs', 'stress.qvn');
  setAnswers([file]);
  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  await app.keys('template');
  await waitFor(() => menuHighlight().then((label) => label === 'New from Template'), { what: '"New from Template" highlighted' });
  await app.keys('enter');
  await waitFor(() => page(`return !!document.querySelector('[data-template=stress-test]');`), { what: 'the template dialog' });
  await waitFor(() => page(`return document.activeElement?.classList.contains('template-dialog__list');`), { what: 'the template list focused' });
  await app.keys('down', 'enter');
  await waitFor(() => existsSync(file), { timeout: 30000, what: 'the Stress Test file' });
  await waitFor(() => page(`return document.querySelectorAll('.item-container').length > 0;`), { timeout: 30000, what: 'rows' });
  assert.equal(JSON.parse(readFileSync(file, 'utf8')).length, 23430);

  await app.keys('ctrl+f');
  await focusedField('Search tasks...');
  await app.keys('task level 5, item 3');
  // The first match sits under its four ancestors; the second under the next level-4 item.
  await waitFor(
    () => page(`return document.querySelector('.tree-row[data-highlighted]')?.dataset.level === '4';`),
    { what: 'a level-5 match highlighted' },
  );
  const levels = await page(`return [...document.querySelectorAll('.tree-row')].slice(0, 7).map((r) => r.dataset.level + ':' + r.textContent);`);
  assert.deepEqual(levels, [
    '0:Task level 1, item 1',
    '1:Task level 2, item 1',
    '2:Task level 3, item 1',
    '3:Task level 4, item 1',
    '4:Task level 5, item 3',
    '3:Task level 4, item 2',
    '4:Task level 5, item 3',
  ]);
  await app.keys('down', 'down');
  await waitFor(() => page(`return document.querySelector('.tree-row[data-highlighted]')?.dataset.level === '4';`), { what: 'the second match' });
  const chosen = await page(`return document.querySelector('.tree-row[data-highlighted]').dataset.id;`);
  await app.screenshot('search-stress');
  await app.keys('enter');
  await dialogGone();

  // Selected, with its column in view.
  await waitFor(
    () => page(`return document.querySelector('.item-container[data-id="' + a[0] + '"]')?.dataset.state === 'selected';`, chosen),
    { what: 'the chosen task selected' },
  );
  // The columns scroll smoothly: wait until the row has come fully into the window.
  await waitFor(
    () => page(`const r = document.querySelector('.item-container[data-id="' + a[0] + '"]').getBoundingClientRect();
      return r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight;`, chosen),
    { what: 'the chosen row inside the window' },
  );
  await app.screenshot('search-stress-landed');

  // The selection is the chosen task: Delete trashes exactly it.
  await app.keys('delete');
  await waitFor(
    () => JSON.parse(readFileSync(file, 'utf8')).find((item) => item.id === chosen)?.parent_id === 'trash',
    { what: 'the chosen task in the trash' },
  );
  const trashed = JSON.parse(readFileSync(file, 'utf8')).filter((item) => item.parent_id === 'trash');
  assert.deepEqual(trashed.map((item) => item.text), ['Task level 5, item 3']);
});

test('the command menu lists at most 100 tasks and keeps the highlighted row in view', async () => {
  await app.keys('ctrl+k');
  await focusedField('Type a command or search...');
  await app.keys('level 5');
  await waitFor(() => menuHighlight().then((label) => label === 'Task level 5, item 1'), { what: 'the first task highlighted' });
  const count = await page(`return document.querySelector('.command-menu__rows').style.height;`);
  assert.equal(count, `${6 + 100 * 40 + 6}px`, 'a list of 100 task rows and no header');
  for (let n = 0; n < 30; n++) await app.keys('down');
  const inView = () =>
    page(`const row = document.querySelector('.command-menu__row[data-highlighted]');
      if (!row || row.dataset.index !== '30') return false;
      const r = row.getBoundingClientRect(), list = document.querySelector('.command-menu__list').getBoundingClientRect();
      return r.top >= list.top - 1 && r.bottom <= list.bottom + 1;`);
  await waitFor(inView, { what: 'row 30 highlighted inside the list' });
  await app.screenshot('command-menu-stress');
  await app.keys('escape');
  await dialogGone();
});

test('a very long query, control characters or emoji give rows or the empty text, never an error', async () => {
  await page(`window.__errors = [];
    const log = console.error.bind(console);
    console.error = (...args) => { window.__errors.push(String(args[0])); log(...args); };
    window.addEventListener('error', (event) => window.__errors.push(event.message)); return true;`);
  for (const [key, placeholder, empty, list] of [
    ['ctrl+k', 'Type a command or search...', 'No results found', '.command-menu__row'],
    ['ctrl+f', 'Search tasks...', 'No tasks found', '.tree-row'],
  ]) {
    await app.keys(key);
    await focusedField(placeholder);
    for (const query of ['x'.repeat(10000), '\u0007\u001b\u0000', '🎉', 'Task level 2, item 4 🎉']) {
      await page(`const input = document.activeElement;
        const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        set.call(input, a[0]); input.dispatchEvent(new Event('input', { bubbles: true })); return true;`, query);
      await waitFor(
        () => page(`return document.activeElement.value === a[0] &&
          (document.querySelectorAll(a[1]).length > 0 || document.querySelector('.kit-dialog').textContent.includes(a[2]));`, query, list, empty),
        { what: `an answer for a query of ${query.length} characters` },
      );
    }
    await app.keys('escape');
    await dialogGone();
  }
  assert.deepEqual(await page('return window.__errors;'), []);
  assert.equal(await page(`return !!document.querySelector('.item-container');`), true);
});
