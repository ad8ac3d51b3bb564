// Client of the host's settings-store service: the only module that names
// its commands. One live store per file name, shared with the host's readers.
import { invoke } from './host';

/** The settings file, in the application's data folder. */
export const SETTINGS_FILE = 'configuration.json';

type StoreCommand =
  | 'load'
  | 'get'
  | 'set'
  | 'has'
  | 'delete'
  | 'keys'
  | 'values'
  | 'entries'
  | 'length'
  | 'clear'
  | 'reset'
  | 'reload'
  | 'save';

function call<T>(command: StoreCommand, args: Record<string, unknown>): Promise<T> {
  return invoke<T>(`plugin:store|${command}`, args);
}

/** An opened settings store. The host writes the file itself shortly after a change. */
export class SettingsStore {
  private constructor(readonly path: string) {}

  /** Opens the live store; creates nothing on disk. */
  static async open(path: string): Promise<SettingsStore> {
    await call<null>('load', { path });
    return new SettingsStore(path);
  }

  /** The stored JSON value of the key, or null when absent. */
  get<T = unknown>(key: string): Promise<T | null> {
    return call<T | null>('get', { path: this.path, key });
  }

  async set(key: string, value: unknown): Promise<void> {
    await call<null>('set', { path: this.path, key, value });
  }

  has(key: string): Promise<boolean> {
    return call<boolean>('has', { path: this.path, key });
  }

  delete(key: string): Promise<boolean> {
    return call<boolean>('delete', { path: this.path, key });
  }

  keys(): Promise<string[]> {
    return call<string[]>('keys', { path: this.path });
  }

  values(): Promise<unknown[]> {
    return call<unknown[]>('values', { path: this.path });
  }

  entries(): Promise<[string, unknown][]> {
    return call<[string, unknown][]>('entries', { path: this.path });
  }

  length(): Promise<number> {
    return call<number>('length', { path: this.path });
  }

  async clear(): Promise<void> {
    await call<null>('clear', { path: this.path });
  }

  async reset(): Promise<void> {
    await call<null>('reset', { path: this.path });
  }

  async reload(): Promise<void> {
    await call<null>('reload', { path: this.path });
  }

  async save(): Promise<void> {
    await call<null>('save', { path: this.path });
  }
}
