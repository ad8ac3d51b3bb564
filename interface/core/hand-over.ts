// What the host hands over, collected from the page's first moment rather
// than once the files layer's code has loaded: "file-opened" is listened to
// first, so no document is ever neither collected nor heard, then the
// start-up path is taken and its text read ahead (after the answers that
// would otherwise wait behind it). The files layer takes over
// the collection and opens what it holds.
import { invoke, listen } from './host';
import { readDocumentFile, type DocumentFile } from './document-text';
import { READ_AHEAD_WAIT_MS, wait } from './timings';

export interface HandOver {
  /** The start-up path (null when there is none); rejects with the failure to listen or to ask. */
  readonly startupPath: Promise<string | null>;
  /** Hands each path heard to `open`, those heard so far first; the answer stops listening. */
  hear(open: (path: string) => void): () => void;
}

/** The start-up document, read ahead: taken once, by the open of that path. */
let ahead: { path: string; file: Promise<DocumentFile> } | undefined;

/**
 * Starts collecting. The text is asked for once `before` has settled (answers that would wait
 * behind its transfer), or after `READ_AHEAD_WAIT_MS` at the latest.
 */
export function collectHandOver(before?: Promise<unknown>): HandOver {
  const firstAnswers = before === undefined ? undefined : Promise.race([before, wait(READ_AHEAD_WAIT_MS)]).catch(() => undefined);
  const heard: string[] = [];
  let open: ((path: string) => void) | null = null;
  let stopped = false;
  let unlisten: (() => Promise<void>) | undefined;
  const stop = () => void unlisten?.().catch(() => undefined);
  const startupPath = (async () => {
    unlisten = await listen<string>('file-opened', (event) => (open ? open(event.payload) : heard.push(event.payload)));
    if (stopped) {
      stop();
      return null;
    }
    const path = await invoke<string | null>('get_startup_file');
    if (path) {
      await firstAnswers;
      const file = readDocumentFile(path);
      file.catch(() => undefined); // the open that takes it reports its failure
      ahead = { path, file };
    }
    return path;
  })();
  startupPath.catch(() => undefined); // the files layer reports it
  return {
    startupPath,
    hear(handler) {
      open = handler;
      for (const path of heard.splice(0)) handler(path);
      return () => {
        stopped = true;
        open = null;
        stop();
      };
    },
  };
}

/** The document at `path` when it was read ahead and not yet taken. */
export function takeAheadFile(path: string): Promise<DocumentFile> | undefined {
  if (ahead?.path !== path) return undefined;
  const { file } = ahead;
  ahead = undefined;
  return file;
}

let begun: HandOver | undefined;

/** Begins collecting as the page starts; once. */
export function beginHandOver(before?: Promise<unknown>): void {
  begun ??= collectHandOver(before);
}

/** The collection begun as the page started, once; a new one otherwise. */
export function takeHandOver(): HandOver {
  const handOver = begun ?? collectHandOver();
  begun = undefined;
  return handOver;
}
