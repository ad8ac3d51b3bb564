// Steps of the printing suites that drive the page as a user does: rows of a
// document, selecting them, the print dialog and the printing settings.
import { waitFor } from './harness.mjs';

const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

/** A task directly under the root, as the document file stores it. */
export const task = (text, position) => ({
  id: idOf(text),
  parent_id: 'root',
  position,
  text,
  finished: false,
  finishedAt: null,
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
});

/** The text of the first element the selector finds, or null. */
export const textOf = (app, selector) =>
  app.run(`return document.querySelector(a[0])?.textContent ?? null;`, selector).then((r) => r.value);

async function centre(app, selector) {
  const reply = await app.run(
    `const e = document.querySelector(a[0]); if (!e) return null;
     e.scrollIntoView({ block: 'center' });
     const r = e.getBoundingClientRect(); return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
    selector,
  );
  return reply.value;
}

/** Clicks the element once it exists, scrolled into view. */
export async function click(app, selector, { timeout } = {}) {
  const point = await waitFor(() => centre(app, selector), { timeout, what: selector });
  await app.pointer([{ move: point }, { pause: 50 }, { down: 0 }, { up: 0 }]);
}

export async function rowPoint(app, title) {
  const reply = await app.run(
    `const e = [...document.querySelectorAll('.item-container .editor')].find((x) => x.textContent === a[0]);
     if (!e) return null; const r = e.getBoundingClientRect(); return [Math.round(r.x + 5), Math.round(r.y + r.height / 2)];`,
    title,
  );
  return reply.value;
}

/** Selects the rows with Ctrl+click, in order. */
export async function selectRows(app, titles) {
  for (const [n, title] of titles.entries()) {
    const point = await waitFor(() => rowPoint(app, title), { what: title });
    await app.pointer([{ move: point }, { down: 0 }, { up: 0 }], { hold: n === 0 ? [] : ['ctrl'] });
  }
  await waitFor(
    () =>
      app
        .run(`return document.querySelectorAll('.item-container[data-state=selected]').length;`)
        .then((r) => r.value === titles.length),
    { what: 'the selection' },
  );
}

/** The Print button's label once the preview is ready and the button enabled, else null. */
export const enabledPrintButton = (app) =>
  app.run(`const b = document.querySelector('.print-dialog .print-button'); return b && !b.disabled ? b.textContent : null;`).then((r) => r.value);

/** Opens the settings on their printing tab, through the print dialog's cog. */
export async function openPrintingSettings(app) {
  await app.keys('ctrl+p');
  await click(app, '.print-dialog [data-icon=cog]');
  await waitFor(() => textOf(app, '.settings-dialog__panel[data-tab=printing]').then((t) => t !== null), { what: 'the printing tab' });
}

export async function closeSettings(app) {
  await app.keys('escape');
  await waitFor(() => textOf(app, '.settings-dialog__panel').then((t) => t === null), { what: 'the settings to close' });
}

/** Prints the selection with Ctrl+P and Enter; answers once the dialog has closed or shows its error. */
export async function printSelection(app, count) {
  await app.keys('ctrl+p');
  const label = await waitFor(() => enabledPrintButton(app), { what: 'the Print button' });
  if (label !== `Print (${count} item${count === 1 ? '' : 's'})`) throw new Error(`the dialog would print ${label}`);
  await app.settled();  // its keys are listened to once it has drawn
  await app.keys('enter');
  await waitFor(
    () => textOf(app, '.print-dialog').then((t) => t === null || t.includes('Print Failed')),
    { timeout: 60000, what: 'the print to end' },
  );
  return textOf(app, '.print-error__message');
}

export async function closePrintDialog(app) {
  await app.keys('escape');
  await waitFor(() => textOf(app, '.print-dialog').then((t) => t === null), { what: 'the dialog to close' });
}
