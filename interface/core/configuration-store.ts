// The user's settings: loaded once from the host's settings store, validated
// and repaired against the schema, changed through `set` and the printing
// writers, each change written back as {"value": setting}.
import { Type, type TSchema } from '@sinclair/typebox';
import { makeObservable, observable, runInAction } from 'mobx';
import { currentImageConfig, getDefaultImageConfig, imageBlockOf, type ImageBlock } from './image-config';
import type { RootStore } from './root-store';
import { printingSettingsMessage } from './printing-check';
import { repairSettings } from './settings-repair';
import {
  SETTING_KEYS,
  SettingsSchema,
  defaultSettings,
  settingsErrors,
  type ImageFonts,
  type ImageSettings,
  type PrintingMode,
  type PrintingSettings,
  type SettingKey,
  type Settings,
  type SettingsError,
} from './settings-schema';
import { SecretKeeper, fileForm, type SecretNotice } from './secret-settings';
import { storedEntries, takeSettingsReadAhead } from './settings-read-ahead';
import { SETTINGS_FILE, SettingsStore } from './settings-service';
import { TEXT } from './texts';

/** The most recent files kept. */
export const MAX_RECENT_FILES = 10;

type Printing = PrintingSettings;
type Block = Record<string, unknown>;

function isPlainObject(value: unknown): value is Block {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The setting held by a stored entry, or undefined when the entry counts as absent. */
function storedValue(entry: unknown): unknown {
  if (!isPlainObject(entry)) return undefined;
  const value = entry.value;
  return value === null ? undefined : value;
}

function getIn(root: unknown, path: readonly string[]): Block | undefined {
  let node: unknown = root;
  for (const key of path) node = isPlainObject(node) ? node[key] : undefined;
  return isPlainObject(node) ? node : undefined;
}

/** A copy of root with the value at path replaced; the untouched branches are shared. */
function setIn(root: Block, path: readonly string[], value: unknown): Block {
  if (path.length === 0) return value as Block;
  const [key, ...rest] = path;
  const child = isPlainObject(root[key]) ? (root[key] as Block) : {};
  return { ...root, [key]: setIn(child, rest, value) };
}

const keySchemas = new Map<string, TSchema>();

function schemaOfKey(key: SettingKey): TSchema {
  let schema = keySchemas.get(key);
  if (schema === undefined) {
    schema = Type.Pick(SettingsSchema, [key]);
    keySchemas.set(key, schema);
  }
  return schema;
}

export class ConfigurationStore {
  backingStore: SettingsStore | null = null;
  config: Settings = defaultSettings();
  isConfigLoaded = false;

  private loading: Promise<void> | undefined;
  /** Set when the credential store could not keep a secret, until a view has told the user. */
  secretNotice: SecretNotice | null = null;

  /** The secret members (the MQTT password): in the credential store, never in the file. */
  private readonly secrets = new SecretKeeper((notice) =>
    runInAction(() => {
      this.secretNotice = notice;
    }),
  );

  constructor(readonly store: RootStore) {
    makeObservable(this, {
      backingStore: observable.ref,
      config: observable.ref,
      isConfigLoaded: observable,
      secretNotice: observable.ref,
    });
    void this.fetchConfig();
  }

  get<K extends SettingKey>(key: K): Settings[K] {
    return this.config[key];
  }

  /** Validates and stores one top-level setting; throws on an invalid value. */
  set<K extends SettingKey>(key: K, value: Settings[K]): void {
    const errors = settingsErrors(schemaOfKey(key), { [key]: value });
    if (errors.length > 0) throw new Error(TEXT.invalidValueFor(key, errors.map((error) => error.message)));
    runInAction(() => {
      this.config = { ...this.config, [key]: value };
    });
    this.write(key, value)?.catch((error: unknown) => console.error(TEXT.failedPersistConfig(key), error));
  }

  /**
   * Writes one setting: its secret members to the credential store, the rest
   * to the settings file. Nothing while the store is not open.
   */
  private write(key: SettingKey, value: unknown): Promise<void> | undefined {
    const backingStore = this.backingStore;
    if (backingStore === null) return undefined;
    this.secrets.persist(key, value);
    return backingStore.set(key, { value: fileForm(key, value) });
  }

  /** The user has been told of the secret notice. */
  clearSecretNotice(): void {
    runInAction(() => {
      this.secretNotice = null;
    });
  }

  /** Resolves once every secret written so far has reached the credential store. */
  secretsSettled(): Promise<void> {
    return this.secrets.settled();
  }

  addRecentFile(path: string): void {
    const files = [path, ...this.config.recentFiles.filter((file) => file !== path)].slice(0, MAX_RECENT_FILES);
    this.set('recentFiles', files);
  }

  clearRecentFiles(): void {
    this.set('recentFiles', []);
  }

  /** The load: runs once, started by the constructor; later calls give the same promise. */
  fetchConfig(): Promise<void> {
    this.loading ??= this.load();
    return this.loading;
  }

  private async load(): Promise<void> {
    try {
      // Read ahead by the page's first code when it began there; asked for now otherwise.
      const ahead = takeSettingsReadAhead();
      const backingStore = await (ahead?.store ?? SettingsStore.open(SETTINGS_FILE));
      runInAction(() => {
        this.backingStore = backingStore;
      });
      this.secrets.begin(ahead?.secrets);
      const defaults = defaultSettings() as unknown as Block;
      const stored = await (ahead?.entries ?? storedEntries(backingStore));
      const read: Block = {};
      for (const key of SETTING_KEYS) {
        const value = storedValue(stored.get(key)) ?? defaults[key];
        if (value !== undefined) read[key] = value;
      }
      const { settings: loaded, moved } = await this.secrets.load(read);
      const errors = settingsErrors(SettingsSchema, loaded);
      const config = errors.length === 0 ? (loaded as unknown as Settings) : repairSettings(loaded);
      this.secrets.settle(config as unknown as Block);
      runInAction(() => {
        this.config = config;
      });
      const repairedKeys = errors.length === 0 ? [] : this.keysNamedBy(errors);
      // A secret moved out of the file: the file's entry is written again without it.
      for (const key of moved.filter((key) => !repairedKeys.includes(key))) {
        this.write(key, config[key])?.catch((error: unknown) => console.error(TEXT.failedPersistConfig(key), error));
      }
      if (errors.length === 0) return;
      console.warn(TEXT.configValidationFailed, errors);
      void this.persistCorrectedConfig(config, errors);
    } catch {
      runInAction(() => {
        this.config = defaultSettings();
      });
    } finally {
      runInAction(() => {
        this.isConfigLoaded = true;
      });
    }
  }

  /** Writes back every top-level setting that an error named. */
  async persistCorrectedConfig(config: Settings, errors: readonly SettingsError[]): Promise<void> {
    try {
      const backingStore = this.backingStore;
      if (backingStore === null) {
        console.warn(TEXT.cannotPersistCorrected);
        return;
      }
      const keys = this.keysNamedBy(errors);
      await Promise.all(
        keys.map((key) =>
          this.write(key, config[key] ?? null)?.catch((error: unknown) =>
            console.error(TEXT.failedPersistCorrectedFor(key), error),
          ),
        ),
      );
      console.info(TEXT.correctedPersisted(keys));
    } catch (error) {
      console.error(TEXT.failedPersistCorrected, error);
    }
  }

  /** The top-level settings that validation errors name, in order. */
  private keysNamedBy(errors: readonly SettingsError[]): SettingKey[] {
    const keys: SettingKey[] = [];
    for (const error of errors) {
      const key = error.path.split('/').find((segment) => segment !== '') as SettingKey | undefined;
      if (key !== undefined && !keys.includes(key)) keys.push(key);
    }
    return keys;
  }

  /** Writes the whole printing tree, unvalidated; the MQTT password goes to the credential store. */
  persistPrinting(): void {
    this.write('printing', this.config.printing)?.catch((error: unknown) =>
      console.error(TEXT.failedPersistPrinting, error),
    );
  }

  setPrintingMode(mode: PrintingMode): void {
    runInAction(() => {
      this.config = { ...this.config, printing: { ...this.config.printing, mode } };
    });
    this.persistPrinting();
  }

  setPrintingHidePrintButtons(flag: boolean): void {
    this.set('hidePrintButtons', flag);
  }

  // The printing update family: each lays a partial record over one block.

  updatePrintingFiles(partial: Partial<Printing['files']>): void {
    this.mergePrinting(['files'], partial);
  }
  updatePrintingReceipt(partial: Partial<Printing['receipt']>): void {
    this.mergePrinting(['receipt'], partial);
  }
  updatePrintingReceiptDirect(partial: Partial<Printing['receipt']['direct']>): void {
    this.mergePrinting(['receipt', 'direct'], partial);
  }
  updatePrintingReceiptDirectFonts(partial: Partial<Printing['receipt']['direct']['fonts']>): void {
    this.mergeFonts(['receipt', 'direct'], partial);
  }
  updatePrintingReceiptImage(partial: Partial<ImageSettings>): void {
    this.mergePrinting(['receipt', 'image'], partial);
  }
  updatePrintingReceiptImageFonts(partial: Partial<ImageFonts>): void {
    this.mergeFonts(['receipt', 'image'], partial);
  }
  updatePrintingReceiptAdvanced(partial: Partial<Printing['receipt']['advanced']>): void {
    this.mergePrinting(['receipt', 'advanced'], partial);
  }
  updatePrintingMqtt(partial: Partial<Printing['mqtt']>): void {
    this.mergePrinting(['mqtt'], partial);
  }
  updatePrintingMqttImage(partial: Partial<ImageSettings>): void {
    this.mergePrinting(['mqtt', 'image'], partial);
  }
  updatePrintingMqttImageFonts(partial: Partial<ImageFonts>): void {
    this.mergeFonts(['mqtt', 'image'], partial);
  }
  updatePrintingLp(partial: Partial<Printing['lp']>): void {
    this.mergePrinting(['lp'], partial);
  }
  updatePrintingLpImage(partial: Partial<ImageSettings>): void {
    this.mergePrinting(['lp', 'image'], partial);
  }
  updatePrintingLpImageFonts(partial: Partial<ImageFonts>): void {
    this.mergeFonts(['lp', 'image'], partial);
  }
  updatePrintingBluetooth(partial: Partial<Printing['bluetooth']>): void {
    this.mergePrinting(['bluetooth'], partial);
  }
  updatePrintingBluetoothDirect(partial: Partial<Printing['bluetooth']['direct']>): void {
    this.mergePrinting(['bluetooth', 'direct'], partial);
  }
  updatePrintingBluetoothDirectFonts(partial: Partial<Printing['bluetooth']['direct']['fonts']>): void {
    this.mergeFonts(['bluetooth', 'direct'], partial);
  }
  updatePrintingBluetoothImage(partial: Partial<ImageSettings>): void {
    this.mergePrinting(['bluetooth', 'image'], partial);
  }
  updatePrintingBluetoothImageFonts(partial: Partial<ImageFonts>): void {
    this.mergeFonts(['bluetooth', 'image'], partial);
  }
  updatePrintingBluetoothAdvanced(partial: Partial<Printing['bluetooth']['advanced']>): void {
    this.mergePrinting(['bluetooth', 'advanced'], partial);
  }

  // Image settings of the current printing mode

  getDefaultImageConfig(): ImageSettings {
    return getDefaultImageConfig();
  }

  /** The message of what the current printing mode lacks for a print, or undefined. */
  validatePrintSettings(): string | undefined {
    return printingSettingsMessage(this.config.printing as unknown as Record<string, unknown>);
  }

  getCurrentImageConfig(): ImageSettings {
    return currentImageConfig(this.config.printing);
  }

  updateCurrentImageConfig(partial: Partial<ImageSettings>): void {
    const block = imageBlockOf(this.config.printing.mode);
    if (block === undefined) return;
    if (block === 'files') {
      this.updatePrintingFiles({ image: { ...this.getCurrentImageConfig(), ...partial } });
      return;
    }
    const update: Record<Exclude<ImageBlock, 'files'>, (p: Partial<ImageSettings>) => void> = {
      receipt: (p) => this.updatePrintingReceiptImage(p),
      mqtt: (p) => this.updatePrintingMqttImage(p),
      lp: (p) => this.updatePrintingLpImage(p),
      bluetooth: (p) => this.updatePrintingBluetoothImage(p),
    };
    update[block](partial);
  }

  updateCurrentImageFonts(partial: Partial<ImageFonts>): void {
    const block = imageBlockOf(this.config.printing.mode);
    if (block === undefined) return;
    if (block === 'files') {
      const image = this.getCurrentImageConfig();
      this.updatePrintingFiles({ image: { ...image, fonts: { ...image.fonts, ...partial } } });
      return;
    }
    const update: Record<Exclude<ImageBlock, 'files'>, (p: Partial<ImageFonts>) => void> = {
      receipt: (p) => this.updatePrintingReceiptImageFonts(p),
      mqtt: (p) => this.updatePrintingMqttImageFonts(p),
      lp: (p) => this.updatePrintingLpImageFonts(p),
      bluetooth: (p) => this.updatePrintingBluetoothImageFonts(p),
    };
    update[block](partial);
  }

  private mergePrinting(path: readonly string[], partial: object): void {
    runInAction(() => {
      const printing = this.config.printing as unknown as Block;
      const block = getIn(printing, path) ?? {};
      this.config = { ...this.config, printing: setIn(printing, path, { ...block, ...partial }) as unknown as Printing };
    });
    this.persistPrinting();
  }

  /** Replaces the enclosing block by a copy whose fonts carry the partial. */
  private mergeFonts(path: readonly string[], partial: object): void {
    const fonts = getIn(this.config.printing, [...path, 'fonts']) ?? {};
    this.mergePrinting(path, { fonts: { ...fonts, ...partial } });
  }
}
