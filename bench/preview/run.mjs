// Live ticket preview: key press in the PDF panel's title size field to the
// painted preview (through the settings store, the schema check and the
// panel's redraw), beside a floor that draws the same ticket with the same
// renderer on a key press in a bare field of the same page. The two take
// turns, one change each, so that both see the same load.
//   node bench/preview/run.mjs [build folder] [changes]
import { resolve } from 'node:path';

const build = resolve(process.argv[2] ?? 'build/release');
const CHANGES = Number(process.argv[3] ?? 100);
process.env.QUORVANE_BINARY = resolve(build, 'quorvane');
// The harness reads the program's path when it loads.
const { startDisplay, makeHome, launch, waitFor } = await import('../../tests/e2e/harness.mjs');

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { median: s[Math.floor(s.length / 2)], p95: s[Math.min(s.length - 1, Math.ceil(s.length * 0.95) - 1)] };
};
const fmt = ({ median, p95 }) => `median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms`;

const TITLE = '.print-settings [data-setting="files.image.fonts.titleSize"] input';

async function page(app, body, ...args) {
  const reply = await app.run(body, ...args);
  if (!reply.ok) throw new Error(reply.error);
  return reply.value;
}

async function click(app, selector, text) {
  const at = await waitFor(
    () =>
      page(
        app,
        `const e = [...document.querySelectorAll(a[0])].find((x) => x.textContent.includes(a[1]));
         if (!e) return null; const r = e.getBoundingClientRect();
         return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
        selector,
        text,
      ),
    { what: selector },
  );
  await app.pointer([{ move: at }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

// In the page: each key press in the title field is timed to the frame after the
// preview's canvas takes its new picture; each key press in the floor's field
// renders the same sample ticket with the same options and paints it on a canvas
// of its own, timed to the frame after.
const INSTALL = `
  const { renderTicketImage } = window.__QUORVANE_TEST__.print;
  const times = { ours: [], floor: [] };
  window.__bench = times;
  const frameAfter = (start, into) => requestAnimationFrame(() => setTimeout(() => into.push(performance.now() - start), 0));

  let pending = null;
  document.addEventListener('keydown', (event) => {
    if (event.target.matches(a[0])) pending = event.timeStamp;
  }, true);
  new MutationObserver(() => {
    if (pending === null) return;
    frameAfter(pending, times.ours);
    pending = null;
  }).observe(document.querySelector('.print-settings'), { subtree: true, attributes: true, attributeFilter: ['data-drawn'] });

  const sample = { title: 'Sample task title for preview', breadcrumb: ['Home', 'Project'], checklist: ['First checklist item', 'Second checklist item'] };
  const host = document.querySelector('.print-settings');
  const field = document.createElement('input');
  field.id = 'bench-floor';
  const canvas = document.createElement('canvas');
  host.append(field, canvas);
  let title = 18;
  field.addEventListener('keydown', async (event) => {
    const start = event.timeStamp;
    title = title === 18 ? 19 : 18;
    const image = await renderTicketImage(sample, {
      dpi: 203, widthMm: 58, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2,
      forceBinaryColors: false, fonts: { breadcrumbSize: 12, titleSize: title, checklistSize: 14 },
    });
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.style.width = Math.round(image.width / 2) + 'px';
    canvas.style.height = Math.round(image.height / 2) + 'px';
    canvas.getContext('2d').putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
    frameAfter(start, times.floor);
  });
  return true;`;

const display = await startDisplay();
const home = makeHome(display.display);
home.write('data/com.quorvane/configuration.json', JSON.stringify({ printing: { value: { mode: 'files' } } }));
const doc = home.write('docs/one.qvn', JSON.stringify([{
  id: 'one'.padEnd(24, '0'), parent_id: 'root', position: 'a0', text: 'One task', finished: false, finishedAt: null,
  createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
}]));
const app = await launch(home, { args: [doc] });
try {
  await waitFor(() => page(app, `return !!window.__QUORVANE_TEST__?.print && !!document.querySelector('.item-container');`), { what: 'the document' });
  await app.keys('ctrl+,');
  await waitFor(() => page(app, `return !!document.querySelector('.settings-dialog');`), { what: 'the settings' });
  await click(app, '.settings-dialog [role=tab]', 'Printing');
  await waitFor(() => page(app, `return !!document.querySelector(a[0]) && !!document.querySelector('.ticket-preview__canvas[data-drawn]');`, TITLE),
    { what: 'the PDF panel with its preview' });
  await page(app, INSTALL, TITLE);
  const count = (which) => page(app, 'return window.__bench[a[0]].length;', which);
  for (let i = 1; i <= CHANGES; i++) {
    // Up and down in turn: the title size goes 18, 19, 18, … as in the floor.
    await page(app, `const e = document.querySelector(a[0]); e.focus(); return true;`, TITLE);
    await app.keys(i % 2 ? 'up' : 'down');
    await waitFor(() => count('ours').then((n) => n >= i), { what: `painted preview ${i}` });
    await page(app, `document.getElementById('bench-floor').focus(); return true;`);
    await app.keys('up');
    await waitFor(() => count('floor').then((n) => n >= i), { what: `floor ${i}` });
  }
  const times = await page(app, 'return window.__bench;');
  console.log(`Live preview, ${CHANGES} title size changes in the PDF panel:`);
  console.log(`  key press -> painted preview: ${fmt(stats(times.ours))} (goal: median under 16 ms, p95 under 50 ms)`);
  console.log(`  floor, the same drawing without the settings path: ${fmt(stats(times.floor))}`);
} finally {
  await app.close();
  display.stop();
  home.remove();
}
