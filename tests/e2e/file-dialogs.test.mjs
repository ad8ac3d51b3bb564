// The desktop's own open and save dialogs through the real program (no test
// answers): their titles, the folder they start in, the extension added to a
// name typed without it, and what the desktop's recent files hold afterwards.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { startDisplay, makeHome, launch, waitFor } from './harness.mjs';

let display;
let home;
let app;
let docs;

const DOCUMENT_TYPE = 'application/x-quorvane';

const documentText = (name) =>
  JSON.stringify([{
    id: name.toLowerCase().padEnd(24, '0'), parent_id: 'root', position: 'a0', text: name, finished: false,
    finishedAt: null, createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
  }]);

function x11(tool, args) {
  const r = spawnSync(tool, args, { env: { ...process.env, DISPLAY: display.display }, encoding: 'utf8', timeout: 15000 });
  return r.status === 0 ? r.stdout : '';
}

const activeWindow = () => x11('xdotool', ['getactivewindow']).trim();

/** Waits for the desktop's dialog with this title, types into it and presses Enter. */
async function answerDialog(title, typed) {
  const id = await waitFor(() => x11('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`]).trim().split('\n')[0],
    { what: `the "${title}" dialog` });
  // Keys sent to a window are ignored by GTK: the dialog takes the focus and the keys are typed.
  x11('xdotool', ['windowactivate', '--sync', id]);
  await waitFor(() => activeWindow() === id, { what: `the "${title}" dialog active` });
  x11('xdotool', ['type', '--delay', '30', typed]);
  // The chooser lets Enter pass while it still looks the typed name up: Enter again while it has the focus.
  await waitFor(() => {
    if (activeWindow() !== id) return true;
    x11('xdotool', ['key', 'Return']);
    return false;
  }, { interval: 1000, what: `the "${title}" dialog answered` });
}

/** The entries of the desktop's recent files: file address to its MIME type and the names of the programs that recorded it. */
function recentFiles() {
  const file = join(home.XDG_DATA_HOME, 'recently-used.xbel');
  if (!existsSync(file)) return {};
  const entries = {};
  for (const [, href, body] of readFileSync(file, 'utf8').matchAll(/<bookmark href="([^"]+)"([\s\S]*?)<\/bookmark>/g)) {
    entries[href] = {
      type: /<mime:mime-type type="([^"]+)"/.exec(body)?.[1],
      apps: [...body.matchAll(/<bookmark:application name="([^"]+)"/g)].map((m) => m[1]),
    };
  }
  return entries;
}

const address = (path) => pathToFileURL(path).href;
const shown = (text) =>
  waitFor(() => app.run(`return [...document.querySelectorAll('.item-container')].some((r) => r.textContent.includes(a[0]));`, text)
    .then((r) => r.value === true), { what: `"${text}" shown` });

before(async () => {
  display = await startDisplay();
  home = makeHome(display.display);
  docs = home.file('docs');
  const first = home.write('docs/first.qvn', documentText('First'));
  // Launched from elsewhere: a dialog that started in the launch folder would save there.
  app = await launch(home, { args: [first], cwd: home.HOME });
  await shown('First');
});

after(async () => {
  await app?.close();
  display?.stop();
  home?.remove();
});

test('New File: "plan" typed in the dialog titled "New Document", which starts in the folder of the open document, is saved as plan.qvn and recorded so', async () => {
  await app.keys('ctrl+n');
  await answerDialog('New Document', 'plan');
  const plan = join(docs, 'plan.qvn');
  await waitFor(() => existsSync(plan), { what: 'plan.qvn beside the open document' });
  assert.equal(readFileSync(plan, 'utf8'), '[]');
  await waitFor(() => recentFiles()[address(plan)]?.type === DOCUMENT_TYPE, { what: () => `plan.qvn recorded (have ${JSON.stringify(recentFiles())})` });
  assert.equal(recentFiles()[address(join(docs, 'plan'))], undefined, 'no entry for the name as typed');
  assert.ok(!existsSync(join(home.HOME, 'plan.qvn')) && !existsSync(join(docs, 'plan')));
});

test('Open File: the dialog titled "Open Document" starts in the folder of the last document and records the opened one with its type', async () => {
  home.write('docs/second.qvn', documentText('Second'));
  // Closed: the files screen shows, and no document is open.
  await app.keys('ctrl+shift+w');
  await waitFor(() => app.run(`return !!document.querySelector('.files-screen');`).then((r) => r.value === true), { what: 'the files screen' });
  await app.keys('ctrl+o');
  await answerDialog('Open Document', 'second.qvn');
  await shown('Second');
  const second = address(join(docs, 'second.qvn'));
  // The chooser records the file under its own name once it has guessed the type, after the dialog
  // answered: the entry holds that record and still the program's type.
  await waitFor(() => {
    const entry = recentFiles()[second];
    return entry?.type === DOCUMENT_TYPE && entry.apps.includes('quorvane') && entry.apps.includes('Quorvane');
  }, { what: () => `second.qvn recorded by the chooser and the program (have ${JSON.stringify(recentFiles())})` });
});
