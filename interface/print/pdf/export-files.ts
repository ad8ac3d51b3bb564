// The host services the export writes and opens its file through.
import { invoke } from '../../core/host';

export interface ExportFiles {
  exists(path: string): Promise<boolean>;
  remove(path: string): Promise<void>;
  /** Creates or truncates the file, or appends to it, and writes all bytes. */
  write(path: string, bytes: Uint8Array, append: boolean): Promise<void>;
  rename(from: string, to: string): Promise<void>;
  open(path: string): Promise<void>;
}

/** Bytes cross the command channel as arrays of numbers: a bounded piece at a time. */
export const WRITE_PIECE_BYTES = 1 << 19;

export const hostFiles: ExportFiles = {
  exists: (path) => invoke<boolean>('plugin:fs|exists', { path }),
  remove: (path) => invoke<void>('plugin:fs|remove', { path }),
  async write(path, bytes, append) {
    for (let at = 0, first = true; first || at < bytes.length; at += WRITE_PIECE_BYTES, first = false) {
      const piece = bytes.subarray(at, at + WRITE_PIECE_BYTES);
      await invoke<void>('plugin:fs|write_file', { path, data: Array.from(piece), options: { append: append || !first } });
    }
  },
  rename: (oldPath, newPath) => invoke<void>('plugin:fs|rename', { oldPath, newPath }),
  open: (path) => invoke<void>('plugin:opener|open_path', { path }),
};
