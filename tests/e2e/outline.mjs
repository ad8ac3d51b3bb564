// Documents for the end-to-end tests, and the outline rows a session shows.

/** A fixed 24-character id made from a name. */
export const idOf = (name) => name.toLowerCase().replace(/[^a-z0-9]/g, '').padEnd(24, '0');

/** The file text of top-level items with these names, in order. */
export function documentText(names) {
  return JSON.stringify(
    names.map((name, index) => ({
      id: idOf(name),
      parent_id: 'root',
      position: `a${index}`,
      text: name,
      finished: false,
      finishedAt: null,
      createdAt: '2026-01-01T00:00:00.000Z',
      updatedAt: '2026-01-01T00:00:00.000Z',
    })),
  );
}

/** The texts of the rows shown, in order. */
export async function rowTexts(session) {
  const reply = await session.run(`return [...document.querySelectorAll('.item-container .editor')].map((e) => e.textContent);`);
  return reply.value ?? [];
}

/** Each row's text with its state ("selected", "editing", ...). */
export async function rowStates(session) {
  const reply = await session.run(`return Object.fromEntries([...document.querySelectorAll('.item-container')]
    .map((row) => [row.querySelector('.editor').textContent, row.dataset.state]));`);
  return reply.value ?? {};
}
