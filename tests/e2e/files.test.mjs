// Documents through the real program: the files screen, creating, closing and
// reopening, a document handed over by a later launch, files that cannot be
// opened, the templates, the move picker and the trash; each step read back
// from the file on disk.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { startDisplay, makeHome, launch, runProgram, waitFor, steady } from './harness.mjs';
import { rowStates as outlineRowStates, rowTexts as outlineRowTexts } from './outline.mjs';

// The editor saves 500 ms after the last key, the document 500 ms after that: a pause this
// long, where nothing may be written, would have seen a save.
const SAVED_AFTER_MS = 1400;
const FIFO = Symbol('a FIFO');

let display;
let home;
let app;
let answers;

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

/** Records from [name, parent, position]. */
function documentText(rows) {
  return JSON.stringify(
    rows.map(([name, parent, position]) => ({
      id: idOf(name),
      parent_id: parent === 'root' || parent === 'trash' ? parent : idOf(parent),
      position,
      text: name,
      finished: false,
      finishedAt: null,
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    })),
  );
}

/** The tree under a parent as "A(B, C), D", read from the file. */
function outline(file, parent = 'root') {
  const items = JSON.parse(readFileSync(file, 'utf8'));
  const below = (id) =>
    items
      .filter((item) => item.parent_id === id)
      .sort((a, b) => (a.position < b.position ? -1 : a.position > b.position ? 1 : 0))
      .map((item) => {
        const children = below(item.id);
        return `${item.text}${children ? `(${children})` : ''}`;
      })
      .join(', ');
  return below(parent);
}

async function expectSaved(file, expected, parent = 'root') {
  await waitFor(() => existsSync(file) && outline(file, parent) === expected, {
    what: () => `${expected} under ${parent} (have ${existsSync(file) ? outline(file, parent) : 'no file'})`,
  }).catch((error) => {
    assert.equal(existsSync(file) ? outline(file, parent) : null, expected, error.message);
  });
}

function setAnswers(list) {
  writeFileSync(answers, JSON.stringify(list));
}

const filesScreenShown = () => app.run(`return !!document.querySelector('.files-screen');`).then((r) => r.value === true);

const rowTexts = () => outlineRowTexts(app);
const rowStates = () => outlineRowStates(app);

/** The centre of the first element of the selector whose text contains the given text. */
async function centreOf(selector, text = '') {
  const reply = await app.run(
    `const e = [...document.querySelectorAll(a[0])].find((x) => x.textContent.includes(a[1]));
     if (!e) return null;
     const r = e.getBoundingClientRect();
     return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
    selector,
    text,
  );
  return reply.value;
}

async function clickOn(selector, text = '') {
  const at = await steady(() => centreOf(selector, text), { what: `${selector} "${text}"` });
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

/** A click on a row's text in the outline. */
async function clickRow(text) {
  const at = await steady(
    () =>
      app.run(
        `const e = [...document.querySelectorAll('.item-container .editor')].find((x) => x.textContent === a[0]);
         if (!e) return null;
         const r = e.getBoundingClientRect();
         return [Math.round(r.x + 3), Math.round(r.y + r.height / 2)];`,
        text,
      ).then((r) => r.value),
    { what: `the row ${text}` },
  );
  await app.pointer([{ move: at }, { down: 0 }, { up: 0 }]);
  await waitFor(() => rowStates().then((s) => s[text] === 'selected'), { what: `${text} selected` });
}

async function toastTitles() {
  const reply = await app.run(`return [...document.querySelectorAll('.kit-toast__title')].map((e) => e.textContent);`);
  return reply.value ?? [];
}

async function toastDescriptions() {
  const reply = await app.run(`return [...document.querySelectorAll('.kit-toast__description')].map((e) => e.textContent);`);
  return reply.value ?? [];
}

/** Closes the document with its key, or through the application menu. */
async function closeDocument({ menu = false } = {}) {
  await app.keys('escape');
  if (menu) {
    await clickOn('[data-icon=bars]');
    await clickOn('.kit-menu-entry', 'Close File');
  } else {
    await app.keys('ctrl+shift+w');
  }
  await waitFor(filesScreenShown, { what: 'the files screen' });
}

/** Hands the file to the running program as a later launch does. */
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
  await waitFor(filesScreenShown, { what: 'the files screen at start' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('a new document is created, typed into, closed and reopened from the recent files', async () => {
  const file = home.file('docs', 'fresh.qvn');
  setAnswers([file]);
  await clickOn('[data-entry=new-file]');
  await waitFor(() => existsSync(file), { what: 'the new file' });
  await waitFor(async () => !(await filesScreenShown()), { what: 'the files screen to go' });
  assert.deepEqual(JSON.parse(readFileSync(file, 'utf8')), []);

  // Lower case: synthesised upper-case letters depend on the input source's earlier state.
  await app.keys('enter');
  await app.editing('');
  await app.keys('first', 'enter');
  await app.editing('');
  await app.keys('second', 'tab');
  await expectSaved(file, 'first(second)');
  await app.keys('escape');
  await waitFor(() => rowStates().then((s) => s.second === 'selected'), { what: 'second selected once editing ends' });

  await closeDocument();
  await expectSaved(file, 'first(second)');
  await waitFor(() => centreOf('[data-entry=recent-file]', 'fresh'), { what: 'fresh.qvn among the recent files' });
  await app.screenshot('files-recent');

  const before = readFileSync(file);
  await clickOn('[data-entry=recent-file]', 'fresh');
  await waitFor(() => rowStates().then((s) => s.first === 'selected'), { what: 'the reopened document' });
  assert.deepEqual(await rowTexts(), ['first', 'second']);
  await sleep(SAVED_AFTER_MS);  // nothing may be written meanwhile
  assert.ok(readFileSync(file).equals(before), 'reopening leaves the file as it was');
  await closeDocument();
});

test('a document only opened and closed stays byte-identical', async () => {
  // Spacing and key order no save of ours would produce.
  const text = `[\n  {"text": "Kept", "id": "${idOf('Kept')}", "parent_id": "root", "position": "a0",\n   "finished": false, "finishedAt": null,\n   "createdAt": "2026-01-01T00:00:00.000Z", "updatedAt": "2026-01-01T00:00:00.000Z"}\n]\n`;
  const file = home.write('docs/kept.qvn', text);
  await openByLaunch(file, 'Kept');
  await app.keys('down', 'up');
  await app.settled();
  assert.equal((await rowStates()).Kept, 'selected');
  await sleep(SAVED_AFTER_MS);  // nothing may be written meanwhile
  // Closing writes what is pending before the files screen shows.
  await closeDocument();
  assert.equal(readFileSync(file, 'utf8'), text);
});

test('records lacking keys or holding them with another type open with the defaults and are saved whole', async () => {
  const [sound] = JSON.parse(documentText([['Sound', 'root', 'a0']]));
  const noParent = { id: idOf('Orphan'), position: 'a1', text: 'No parent' };
  const odd = { id: idOf('Odd'), parent_id: 'root', position: 'a2', text: 7, finished: 'yes' };
  const file = home.write('docs/repair.qvn', JSON.stringify([sound, noParent, odd]));
  await openByLaunch(file, 'Sound');
  assert.deepEqual(await rowTexts(), ['Sound', 'No parent', '']);
  await app.keys('space');
  await expectSaved(file, 'Sound, No parent, ');
  const saved = JSON.parse(readFileSync(file, 'utf8'));
  assert.deepEqual(saved.map((item) => Object.keys(item).length), [8, 8, 8]);
  assert.deepEqual(saved.slice(1).map(({ parent_id, text, finished }) => [parent_id, text, finished]), [['root', 'No parent', false], ['root', '', false]]);
  await closeDocument();
});

test('a later launch hands a second document to the running program, which switches to it', async () => {
  const one = home.write('docs/one.qvn', documentText([['One', 'root', 'a0']]));
  const two = home.write('docs/two.qvn', documentText([['Two', 'root', 'a0'], ['Three', 'root', 'a1']]));
  await openByLaunch(one, 'One');
  await openByLaunch(two, 'Two');
  assert.deepEqual(await rowTexts(), ['Two', 'Three']);
  const header = await app.run(`return document.querySelector('.column-title').textContent;`);
  assert.equal(header.value, 'two');
  await closeDocument({ menu: true });
  assert.equal(outline(one), 'One');
  assert.equal(outline(two), 'Two, Three');

  // The arrow keys walk the files screen down to a recent file; Enter opens it.
  const highlighted = () => app.run(`return document.querySelector('.files-screen__entry[data-highlighted]')?.textContent ?? '';`).then((r) => r.value);
  await app.focused('.files-screen__panel');
  for (let step = 0; step < 12 && !(await highlighted()).startsWith('one.qvn'); step++) {
    const from = await highlighted();
    await app.keys('down');
    await waitFor(async () => (await highlighted()) !== from, { what: `the highlight to move on from "${from}"` });
  }
  assert.ok((await highlighted()).startsWith('one.qvn'), await highlighted());
  await app.keys('enter');
  await waitFor(() => rowStates().then((s) => s.One === 'selected'), { what: 'one.qvn reopened by keys' });
  await closeDocument();
  assert.equal(outline(one), 'One');
});

test('a file that is not a document, or is gone, shows an error and leaves the files screen usable', async () => {
  const cases = [
    ['notes.qvn', 'shopping: milk, eggs', 'The document is not valid JSON: '],
    ['object.qvn', '{"id": "x"}', 'The document is not a JSON array'],
    ['numbers.qvn', '[1, 2, 3]', 'The document holds an invalid item at index 0'],
    ['other.qvn', '[{"name": "another program", "version": 2}]', 'The document holds no items'],
    ['gone.qvn', null, 'No such file or directory'],
    // Nobody writes to it: a read that waited for a writer would never end.
    ['fifo.qvn', FIFO, 'not a regular file'],
  ];
  const paths = cases.map(([name, text]) => {
    if (text === null) return home.file('docs', name);
    if (text !== FIFO) return home.write(`docs/${name}`, text);
    const path = home.file('docs', name);
    assert.equal(spawnSync('mkfifo', [path]).status, 0);
    return path;
  });
  setAnswers(paths);
  for (const [name, , reason] of cases) {
    const shown = (await toastTitles()).length;
    await clickOn('[data-entry=open-file]');
    await waitFor(() => toastTitles().then((t) => t.length > shown), { what: `an error for ${name}` });
    assert.ok((await toastTitles()).every((title) => title === 'Could not open the file'));
    assert.ok((await toastDescriptions()).some((text) => text.includes(reason)), `${name}: ${reason}`);
    assert.ok(await filesScreenShown(), 'the files screen stays');
  }
  await app.screenshot('files-open-error');
  cases.forEach(([, text], index) => {
    if (text === FIFO) assert.ok(statSync(paths[index]).isFIFO());
    else assert.equal(existsSync(paths[index]) ? readFileSync(paths[index], 'utf8') : null, text);
  });

  // A recent file that vanished since.
  const vanishing = home.write('docs/vanishing.qvn', documentText([['Here', 'root', 'a0']]));
  await openByLaunch(vanishing, 'Here');
  await closeDocument();
  rmSync(vanishing);
  const shown = (await toastTitles()).length;
  await clickOn('[data-entry=recent-file]', 'vanishing');
  await waitFor(() => toastTitles().then((t) => t.length > shown), { what: 'an error for the vanished recent file' });
  assert.ok(await filesScreenShown());
  assert.equal(existsSync(vanishing), false);

  // Still usable: a cancelled dialog, then a real document.
  setAnswers([null]);
  await clickOn('[data-entry=open-file]');
  await waitFor(() => readFileSync(answers, 'utf8') === '[]', { what: 'the open dialog cancelled' });
  await app.settled();
  assert.ok(await filesScreenShown());
  const good = home.write('docs/good.qvn', documentText([['Good', 'root', 'a0']]));
  setAnswers([good]);
  await clickOn('[data-entry=open-file]');
  await waitFor(() => rowStates().then((s) => s.Good === 'selected'), { what: 'the good document' });
  await closeDocument();
});

/** Items of the saved file counted per level, from the root down. */
function levelCounts(file) {
  const items = JSON.parse(readFileSync(file, 'utf8'));
  const byParent = new Map();
  for (const item of items) byParent.set(item.parent_id, [...(byParent.get(item.parent_id) ?? []), item]);
  const counts = [];
  let level = byParent.get('root') ?? [];
  while (level.length > 0) {
    counts.push(level.length);
    level = level.flatMap((item) => byParent.get(item.id) ?? []);
  }
  return { total: items.length, counts };
}

// The first template is chosen with the pointer, the second with the arrow and Enter keys.
for (const [id, name, first, expected, byKeys] of [
  ['website-creation', 'Website Creation', 'Requirements specification', { total: 830, counts: [4, 44, 280, 502] }, false],
  ['stress-test', 'Stress Test', null, { total: 23430, counts: [30, 150, 750, 3750, 18750] }, true],
]) {
  test(`New from Template: ${name}`, async () => {
    const file = home.file('docs', `${id}.qvn`);
    setAnswers([file]);
    if (byKeys) {
      // Ctrl+Shift+N is not bound on the files screen yet; the button opens the dialog.
      await clickOn('[data-entry=new-from-template]');
      await waitFor(() => app.run(`return document.activeElement?.classList.contains('template-dialog__list');`).then((r) => r.value), { what: 'the template list focused' });
      await app.keys('down');
      await waitFor(() => centreOf(`[data-template=${id}][data-highlighted]`), { what: `${name} highlighted` });
      await app.keys('enter');
    } else {
      await clickOn('[data-entry=new-from-template]');
      await clickOn(`[data-template=${id}]`);
    }
    await waitFor(() => existsSync(file), { timeout: 30000, what: `the ${name} file` });
    await waitFor(async () => (await rowTexts()).length > 0, { timeout: 30000, what: `rows of ${name}` });
    assert.deepEqual(levelCounts(file), expected);
    if (first) assert.equal(outline(file).split('(')[0], first);
    const items = JSON.parse(readFileSync(file, 'utf8'));
    assert.equal(new Set(items.map((item) => item.id)).size, items.length, 'ids are unique');
    await app.screenshot(`files-template-${id}`);
    await closeDocument();
  });
}

test('the picker moves a subtree; trashed items are restored or emptied for good', async () => {
  const file = home.write('docs/tidy.qvn', documentText([
    ['Alpha', 'root', 'a0'],
    ['Leaf', 'Alpha', 'a0'],
    ['Beta', 'root', 'a1'],
    ['Gamma', 'root', 'a2'],
    ['Delta', 'root', 'a3'],
  ]));
  await openByLaunch(file, 'Alpha');

  await clickRow('Alpha');
  await app.keys('ctrl+left');
  await waitFor(() => centreOf('.tree-row', 'Gamma'), { what: 'the move picker' });
  await app.focused('.picker-dialog input', 'the picker search focused');
  await app.keys('gamma');
  await waitFor(() => app.run(`const h = document.querySelector('.tree-row[data-highlighted]'); return h && h.textContent.includes('Gamma');`).then((r) => r.value), { what: 'Gamma highlighted' });
  await app.screenshot('files-move-picker');
  await app.keys('enter');
  await expectSaved(file, 'Beta, Gamma(Alpha(Leaf)), Delta');

  await clickRow('Beta');
  await app.keys('delete');
  await expectSaved(file, 'Gamma(Alpha(Leaf)), Delta');
  await clickRow('Delta');
  await app.keys('delete');
  await expectSaved(file, 'Gamma(Alpha(Leaf))');
  await expectSaved(file, 'Beta, Delta', 'trash');

  // Restore Beta to the root through the trash menu and the picker.
  await app.keys('escape');
  await clickOn('[data-icon=bars]');
  await clickOn('.kit-menu-entry', 'Trash');
  await waitFor(() => centreOf('.trash-dialog .tree-row', 'Beta'), { what: 'the trash menu' });
  const checkbox = await app.run(
    `const row = [...document.querySelectorAll('.trash-dialog .tree-row')].find((r) => r.textContent.includes('Beta'));
     const r = row.querySelector('.tree-checkbox').getBoundingClientRect();
     return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`);
  await app.pointer([{ move: checkbox.value }, { down: 0 }, { up: 0 }]);
  await app.screenshot('files-trash-menu');
  await clickOn('.trash-dialog button', 'Restore Selected');
  await waitFor(() => app.run(`const h = document.querySelector('.tree-row[data-highlighted]'); return h && h.textContent.includes('Root');`).then((r) => r.value), { what: 'the restore picker on Root' });
  await waitFor(() => app.run(`return document.activeElement && document.activeElement.tagName === 'INPUT';`).then((r) => r.value), { what: 'the picker search focused' });
  await app.screenshot('files-restore-picker');
  await app.keys('enter');
  await expectSaved(file, 'Delta', 'trash');
  assert.deepEqual(outline(file).split(', ').sort(), ['Beta', 'Gamma(Alpha(Leaf))']);

  // Empty the trash with its key, confirmed.
  await clickOn('[data-icon=bars]');
  await clickOn('.kit-menu-entry', 'Trash');
  await waitFor(() => centreOf('.trash-dialog .tree-row', 'Delta'), { what: 'the trash menu again' });
  await app.focused('.trash-dialog');
  await app.keys('ctrl+delete');
  await waitFor(() => centreOf('.kit-confirm__message', 'permanently delete'), { what: 'the confirmation' });
  await clickOn('.kit-footer__end button', 'Empty Trash');
  await waitFor(() => !JSON.parse(readFileSync(file, 'utf8')).some((item) => item.text === 'Delta'), { what: 'Delta gone for good' });
  assert.deepEqual(outline(file).split(', ').sort(), ['Beta', 'Gamma(Alpha(Leaf))']);
  assert.equal(outline(file, 'trash'), '');
  await closeDocument();
});
