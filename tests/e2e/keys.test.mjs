// Every bound key through the real program, on the files screen and on a
// document: whatever a key opens, Escape brings the interface back to a
// context where the outline answers keys, and no context is left without
// something drawn to leave it by. The keys are the program's own binding table.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { startDisplay, makeHome, launch, runProgram, waitFor, steady } from './harness.mjs';
import { documentText } from './outline.mjs';

let display;
let home;
let app;
let answers;
let documents = 0;

/** The contexts in which the outline, or the files screen, takes the keys. */
const OUTLINE = ['none', 'selection', 'nofile'];
/** Escape presses a key may need to be undone: a dialog over an edit, at most. */
const MOST_ESCAPES = 3;

async function page(body, ...args) {
  const reply = await app.run(body, ...args);
  if (!reply.ok) throw new Error(reply.error);
  return reply.value;
}

const DRAWN = `document.querySelectorAll('.kit-dialog, [role=dialog], [role=alertdialog], [role=menu]').length`;

/** The context, the number of dialogs and menus drawn, and whether a document is open. */
const snapshot = () =>
  page(`const store = window.__QUORVANE_TEST__.store;
    return { context: store.ui.context, drawn: ${DRAWN}, open: store.file.currentFile !== null };`);

/** Waits until the interface is at rest: nothing waiting its turn, the same picture a few frames apart. */
const settle = () =>
  waitFor(
    () =>
      page(`const store = window.__QUORVANE_TEST__.store;
        const picture = () => JSON.stringify([store.ui.context, ${DRAWN}, store.file.currentFile, document.activeElement?.className]);
        const first = picture();
        for (let n = 0; n < 3; n++) {
          await new Promise((r) => setTimeout(r, 0));
          await new Promise((r) => requestAnimationFrame(r));
        }
        return store.transactions.turns.isIdle && picture() === first;`),
    { what: 'the interface at rest' },
  );

/** A key of the binding table as the harness types it ("ctrl+arrowdown" is "ctrl+down"). */
const stroke = (keys) =>
  keys
    .split('+')
    .map((token) => (token === 'esc' ? 'escape' : token.replace(/^arrow/, '')))
    .join('+');

/** Each bound key once, with the contexts of every binding that has it. */
async function boundKeys() {
  const bindings = await waitFor(() => page(`return window.__QUORVANE_TEST__.keyboardBindings ?? null;`), { what: 'the binding table' });
  const byKeys = new Map();
  for (const { keys, contexts } of bindings) byKeys.set(keys, [...(byKeys.get(keys) ?? []), ...contexts]);
  return [...byKeys].map(([keys, contexts]) => ({ keys, contexts }));
}

/**
 * Presses Escape until the outline has the keys again. A dialog's context must have something
 * drawn, and a few presses must lead out of any context.
 */
async function escapeToOutline(keys) {
  for (let escapes = 0; ; escapes++) {
    await settle();
    const { context, drawn } = await snapshot();
    if (OUTLINE.includes(context)) return;
    if (context.startsWith('dialog-')) assert.ok(drawn > 0, `after ${keys}: context ${context} with nothing drawn`);
    assert.ok(escapes < MOST_ESCAPES, `after ${keys} and ${escapes} presses of Escape: still in ${context}`);
    await app.keys('escape');
  }
}

/** The outline answers keys: its command menu key opens the menu, and Escape closes it again. */
async function expectOutlineAnswers(keys) {
  const { context } = await snapshot();
  await app.keys('ctrl+k');
  await waitFor(() => page(`return !!document.activeElement?.closest('.command-menu');`), { what: `the command menu after ${keys}` });
  await app.keys('escape');
  await waitFor(() => snapshot().then((s) => s.context === context && s.drawn === 0), { what: `the command menu closed after ${keys}` });
  if (context !== 'nofile') return;
  // The files screen takes the arrows back.
  const highlight = () => page(`return [...document.querySelectorAll('.files-screen__entry')].findIndex((e) => e.hasAttribute('data-highlighted'));`);
  const count = await page(`return document.querySelectorAll('.files-screen__entry').length;`);
  const from = await highlight();
  await waitFor(() => page(`return document.activeElement?.classList.contains('files-screen__panel');`), { what: `the files screen focused after ${keys}` });
  await app.keys('down');
  await waitFor(() => highlight().then((index) => index === Math.min(from + 1, count - 1)), { what: `the files screen's arrows after ${keys}` });
}

function setAnswers(list) {
  writeFileSync(answers, JSON.stringify(list));
}

/** Opens a new document, as a later launch hands it over, and waits for its context. */
async function openDocument(names, context) {
  const file = home.write(`docs/keys-${++documents}.qvn`, documentText(names));
  const later = runProgram(home, [file]);
  assert.equal(later.status, 0, later.stderr);
  await waitFor(
    () => page(`const store = window.__QUORVANE_TEST__.store; return store.file.currentFile === a[0] && store.ui.context === a[1];`, file, context),
    { what: `${file} open in ${context}` },
  );
}

/** Presses the key where the outline shows, and leaves what it opened by Escape. */
async function pressAndLeave(keys) {
  // A file key's dialog is cancelled, as Escape would cancel it.
  setAnswers([null, null]);
  await app.keys(stroke(keys));
  await escapeToOutline(keys);
  await expectOutlineAnswers(keys);
}

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  answers = home.file('dialog-answers.json');
  setAnswers([]);
  home.env.QUORVANE_TEST_DIALOG_ANSWERS = answers;
  app = await launch(home);
  await waitFor(() => page(`return !!document.querySelector('.files-screen');`), { what: 'the files screen' });
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('the files screen shows the application name with its version', async () => {
  const label = await waitFor(
    () => page(`const text = document.querySelector('.app-version-label')?.textContent; return text && text !== 'Chargement...' ? text : null;`),
    { what: 'the version label' },
  );
  assert.match(label, /^Quorvane v\d+\.\d+\.\d+ linux$/);
});

test('Ctrl+Shift+N opens the template dialog on the files screen', async () => {
  await app.keys('ctrl+shift+n');
  await waitFor(() => page(`return !!document.querySelector('[data-template=stress-test]');`), { what: 'the template dialog' });
  await app.keys('escape');
  await waitFor(() => snapshot().then((s) => s.context === 'nofile' && s.drawn === 0), { what: 'the template dialog closed' });
});

test('every bound key on the files screen: Escape gives the keys back', async (t) => {
  const bound = await boundKeys();
  t.diagnostic(bound.map(({ keys }) => keys).join(' '));
  for (const { keys } of bound) await pressAndLeave(keys);
});

test('every bound key on a document with a selection: Escape gives the keys back to the outline', async () => {
  for (const { keys } of await boundKeys()) {
    await openDocument(['Alpha', 'Beta', 'Gamma'], 'selection');
    await pressAndLeave(keys);
  }
});

test('every key bound with nothing selected: Escape gives the keys back to the outline', async () => {
  for (const { keys, contexts } of await boundKeys()) {
    if (!contexts.includes('none')) continue;
    await openDocument([], 'none');
    await pressAndLeave(keys);
  }
});

/** The centre of the first element of the selector whose text is the given one (all when none is given). */
const centreOf = (selector, text = null) =>
  page(
    `const e = [...document.querySelectorAll(a[0])].find((x) => a[1] === null || x.textContent === a[1]);
     if (!e) return null;
     const r = e.getBoundingClientRect();
     return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
    selector,
    text,
  );

async function clickAt(selector, text = null, button = 0) {
  const at = await steady(() => centreOf(selector, text), { what: `${selector} ${text ?? ''}` });
  await app.pointer([{ move: at }, { pause: 50 }, { down: button }, { up: button }]);
}

const ENTRY_LABEL = '.kit-menu-entry__label';
/** Opens the system browser: not a dialog of ours. */
const NOT_HERE = ['Help & Support'];

const MENUS = [
  ['the application menu', () => clickAt('[data-icon=bars]'), '.kit-menu-entry'],
  ['the column menu', () => clickAt('.column--root [data-icon=ellipsis]'), '.kit-menu-entry'],
  ['the item menu', () => clickAt('.item-container .editor', 'Beta', 2), '.kit-context-menu--root .kit-context-entry'],
];

test('every entry of the header menus and of the item menu: Escape gives the keys back to the outline', async (t) => {
  for (const [menu, openMenu, entrySelector] of MENUS) {
    await openDocument(['Alpha', 'Beta', 'Gamma'], 'selection');
    await openMenu();
    // Entries that open a submenu lead to entries of their own; the others are the table.
    const labels = await waitFor(
      () =>
        page(
          `const labels = [...document.querySelectorAll(a[0])].filter((e) => !e.querySelector('[data-icon=angle-right]')).map((e) => e.querySelector(a[1]).textContent);
           return labels.length > 0 ? labels : null;`,
          entrySelector,
          ENTRY_LABEL,
        ),
      { what: `the entries of ${menu}` },
    );
    await app.keys('escape');
    t.diagnostic(`${menu}: ${labels.join(', ')}`);
    for (const label of labels.filter((l) => !NOT_HERE.includes(l))) {
      await openDocument(['Alpha', 'Beta', 'Gamma'], 'selection');
      setAnswers([null, null]);
      await openMenu();
      await clickAt(`${entrySelector} ${ENTRY_LABEL}`, label);
      await escapeToOutline(`"${label}" of ${menu}`);
      await expectOutlineAnswers(`"${label}" of ${menu}`);
    }
  }
});
