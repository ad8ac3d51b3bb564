// Writes the pool to its file without holding a frame: the text is made a
// slice at a time and handed to the host in pieces as it is made. The first
// piece opens a staging; the others travel together, each numbered with its
// place, and one atomic write of the rest commits the whole.
import type { WrittenFile } from './document-version';
import { invokeWithText } from './host';
import type { Pool } from './pool';
import { SAVE_CHUNK_ITEMS, SAVE_PIECE_CHARS, SAVE_SLICE_MS, yieldToFrames } from './timings';

/** Stages a piece of a text in the host: a new staging when none is named; answers the staging. */
function stagePiece(text: string, staging?: number, index?: number): Promise<number> {
  const args = staging === undefined ? {} : { id: staging, index };
  return invokeWithText<number>('plugin:fs|stage_text_piece', args, 'text', text);
}

/**
 * The end of the save begun last, true when it was written; settled when no save runs. Saves may
 * overlap (one begins while the last still makes its text); each commits only after the one
 * begun before it, so the file never goes back to an older text.
 */
let lastCommit: Promise<boolean> = Promise.resolve(true);

/** Resolves once every save begun so far has ended: false when the last of them failed. */
export function savesEnded(): Promise<boolean> {
  return lastCommit;
}

/** The stamp of a file as last read or written, which each save reads and renews. */
export interface SeenFile {
  stamp: string;
}

/**
 * Writes the file text of the pool as it stands now; resolves with the atomic write's answer.
 * Given what was last seen of the file, the host keeps another program's version beside it, and
 * the new stamp is stored before the next save reads it.
 */
export async function writePool(pool: Pool, filePath: string, seen?: SeenFile): Promise<WrittenFile | null> {
  const snapshot = pool.snapshot();
  const previous = lastCommit;
  let committed!: (written: boolean) => void;
  const mine = (lastCommit = new Promise((resolve) => (committed = resolve)));
  let written = false;
  try {
    let staging: Promise<number> | undefined;
    const sent: Promise<unknown>[] = [];
    let failed = false;
    const send = (text: string) => {
      let next: Promise<number>;
      if (staging === undefined) next = staging = stagePiece(text);
      else {
        const index = sent.length - 1;
        next = staging.then((id) => stagePiece(text, id, index));
      }
      next.catch(() => (failed = true));
      sent.push(next);
    };
    let piece: string[] = [];
    let length = 0;
    while (!snapshot.done && !failed) {
      const end = performance.now() + SAVE_SLICE_MS;
      let sentNow = false;
      do {
        length += snapshot.take(SAVE_CHUNK_ITEMS, piece);
        if (length < SAVE_PIECE_CHARS || snapshot.done) continue;
        // Handing a piece over costs a slice of its own.
        send(piece.join(''));
        piece = [];
        length = 0;
        sentNow = true;
      } while (!snapshot.done && !sentNow && performance.now() < end);
      if (!snapshot.done) await yieldToFrames();
    }
    await Promise.all(sent);
    const args: Record<string, unknown> = staging === undefined ? { filePath } : { filePath, stagedText: await staging };
    await previous;
    if (seen !== undefined) args.lastSeen = seen.stamp;
    const answer = await invokeWithText<WrittenFile | null>('atomic_write', args, 'content', piece.join(''));
    if (seen !== undefined && answer !== null) seen.stamp = answer.stamp;
    written = true;
    return answer;
  } finally {
    committed(written);
    if (lastCommit === mine) lastCommit = Promise.resolve(true);
    snapshot.close();
  }
}
