// Writes the pool to its file without holding a frame: the text is made a
// slice at a time, handed to the host in pieces as it is made (without
// waiting for each answer), and committed by one atomic write of the whole.
import { invoke } from './host';
import type { Pool } from './pool';
import { SAVE_CHUNK_ITEMS, SAVE_PIECE_CHARS, SAVE_SLICE_MS, yieldToFrames } from './timings';

/** Holds a piece of a text in the host; answers the staging that holds the pieces so far. */
function stagePiece(text: string, staging: number | undefined): Promise<number> {
  return invoke<number>('plugin:fs|stage_text_piece', staging === undefined ? { text } : { text, id: staging });
}

/** Writes the file text of the pool as it stands now; resolves with the atomic write's answer. */
export async function writePool(pool: Pool, filePath: string): Promise<void> {
  const snapshot = pool.snapshot();
  try {
    let staging: number | undefined;
    const sent: Promise<number>[] = [];
    let piece: string[] = [];
    let length = 0;
    for (;;) {
      const end = performance.now() + SAVE_SLICE_MS;
      do {
        const text = snapshot.take(SAVE_CHUNK_ITEMS);
        piece.push(text);
        length += text.length;
        if (length < SAVE_PIECE_CHARS || snapshot.done) continue;
        // The first piece names the staging; the others follow it in order, in flight together.
        const whole = piece.join('');
        if (staging === undefined) staging = await stagePiece(whole, undefined);
        else {
          const next = stagePiece(whole, staging);
          next.catch(() => undefined);
          sent.push(next);
        }
        piece = [];
        length = 0;
      } while (!snapshot.done && performance.now() < end);
      if (snapshot.done) break;
      await yieldToFrames();
    }
    await Promise.all(sent);
    const content = piece.join('');
    await invoke('atomic_write', staging === undefined ? { filePath, content } : { filePath, content, stagedText: staging });
  } finally {
    snapshot.close();
  }
}
