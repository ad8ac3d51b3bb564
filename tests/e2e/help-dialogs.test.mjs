// The contextual help beside the dialogs, through the real program on screens
// of three sizes: with each dialog whose context shows the help open, and each
// of the help's two panels, the help's popup and bar share no point with the
// dialog, and every text of the help is drawn whole, inside the window, with
// nothing over it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startDisplay, makeHome, launch, waitFor, steady } from './harness.mjs';
import { documentText, rowStates } from './outline.mjs';

const SCREENS = ['1280x800x24', '1920x1080x24', '800x600x24'];

/** Each dialog with the help in its context: how it is opened and the context it gives. */
const DIALOGS = [
  ['settings', { keys: 'ctrl+,' }, 'dialog-settings'],
  ['print', { keys: 'ctrl+p' }, 'dialog-print'],
  ['stack', { keys: 'ctrl+l' }, 'dialog-stack'],
  ['command menu', { keys: 'ctrl+k' }, 'dialog-commandmenu'],
  ['search', { keys: 'ctrl+f' }, 'dialog-searchmenu'],
  ['move', { keys: 'ctrl+left' }, 'dialog-movemenu'],
  ['trash', { open: 'setTrashMenu' }, 'dialog-trashmenu'],
];

// What of the help a dialog hides or clips: boxes that meet, and texts that are cut, covered or outside the window.
const COLLISIONS = `
  const panel = document.querySelector('.help-panel');
  const dialog = document.querySelector('.kit-dialog');
  if (!panel || !dialog || panel.dataset.context !== a[0]) return null;
  const box = (e) => e.getBoundingClientRect();
  const meet = (p, q) => p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
  const found = [];
  const d = box(dialog);
  for (const part of panel.querySelectorAll('.help-popup, .help-bar')) {
    const r = box(part);
    if (meet(r, d)) found.push(part.className + ' meets the dialog: ' + JSON.stringify([r.left, r.top, r.right, r.bottom]) + ' ' + JSON.stringify([d.left, d.top, d.right, d.bottom]));
  }
  const texts = document.createTreeWalker(panel, NodeFilter.SHOW_TEXT);
  for (let node = texts.nextNode(); node; node = texts.nextNode()) {
    const text = node.textContent.trim();
    if (!text) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) {
      if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight) found.push('"' + text + '" outside the window');
      for (let e = node.parentElement; e && e !== panel.parentElement; e = e.parentElement) {
        const style = getComputedStyle(e);
        if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
        const c = box(e);
        if (r.left < c.left - 0.5 || r.right > c.right + 0.5 || r.top < c.top - 0.5 || r.bottom > c.bottom + 0.5) found.push('"' + text + '" cut by ' + e.className);
      }
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (!hit || !panel.contains(hit)) found.push('"' + text + '" under ' + (hit ? hit.className || hit.tagName : 'nothing'));
    }
  }
  return found;`;

for (const screen of SCREENS) {
  test(`at ${screen.replace(/x24$/, '')}, no dialog hides or clips any part of the help`, async () => {
    const display = await startDisplay({ screen });
    const home = makeHome(display.display);
    const doc = home.write('docs/help.qvn', documentText(['Alpha', 'Beta', 'Gamma']));
    const app = await launch(home, { args: [doc] });
    const page = async (body, ...args) => {
      const reply = await app.run(body, ...args);
      assert.ok(reply.ok, reply.error);
      return reply.value;
    };
    try {
      await waitFor(() => rowStates(app).then((s) => s.Alpha === 'selected'), { what: 'the document with its first row selected' });
      for (const [name, { keys, open }, context] of DIALOGS) {
        for (const panel of ['help', 'shortcuts']) {
          await page(`const c = window.__QUORVANE_TEST__.store.configuration; c.set('helpActivePanel', a[0]); c.set('helpPopupVisible', true); return true;`, panel);
          if (keys) await app.keys(keys);
          else await page(`window.__QUORVANE_TEST__.store.ui[a[0]]({ isOpen: true }); return true;`, open);
          await waitFor(() => page(`return document.querySelector('.help-popup')?.dataset.panel === a[0];`, panel), { what: `the ${panel} panel` });
          // Popups are placed after they appear: the verdict of a picture that no longer moves.
          const found = await steady(() => page(COLLISIONS, context), { what: `the ${name} dialog with the help` });
          assert.deepEqual(found, [], `${name} dialog, ${panel} panel`);
          await app.keys('escape');
          await waitFor(() => page(`return window.__QUORVANE_TEST__.store.ui.context === 'selection' && !document.querySelector('.kit-dialog');`), {
            what: `the ${name} dialog closed`,
          });
        }
      }
    } finally {
      await app.close();
      display.stop();
      home.remove();
    }
  });
}
