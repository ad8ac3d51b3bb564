import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RootStore } from './root-store';
import { beginSettingsReadAhead } from './settings-read-ahead';
import { defaultSettings } from './settings-schema';
import { fakeHost } from './testing/fake-host';

vi.mock('./host', () => import('./testing/fake-host'));

let warn: ReturnType<typeof vi.spyOn>;
let info: ReturnType<typeof vi.spyOn>;
let error: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  fakeHost.reset();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
  error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => vi.restoreAllMocks());

async function loaded(stored: Record<string, unknown> = {}) {
  for (const [key, value] of Object.entries(stored)) fakeHost.settings.set(key, value);
  const store = new RootStore();
  await store.configuration.fetchConfig();
  return store.configuration;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('loading the settings', () => {
  it('takes the defaults from an empty store and writes nothing', async () => {
    const configuration = await loaded();
    expect(configuration.isConfigLoaded).toBe(true);
    expect(configuration.config).toEqual(defaultSettings());
    await flush();
    expect(fakeHost.setCalls).toEqual([]);
    expect(warn).not.toHaveBeenCalled();
  });

  it('reads {"value": v} entries and treats bare or null values as absent', async () => {
    const configuration = await loaded({
      showHelp: false,
      hideConnectors: { value: true },
      updateChannel: { value: null },
      compactWindowPosition: { value: { x: 10, y: 20 } },
      unknownKey: { value: 1 },
    });
    expect(configuration.get('showHelp')).toBe(true);
    expect(configuration.get('hideConnectors')).toBe(true);
    expect(configuration.get('updateChannel')).toBe('stable');
    expect(configuration.get('compactWindowPosition')).toEqual({ x: 10, y: 20 });
    await flush();
    expect(fakeHost.setCalls).toEqual([]);
  });

  it('repairs a printing tree without its lp block and rewrites printing alone', async () => {
    const printing = defaultSettings().printing as Record<string, unknown>;
    delete printing.lp;
    (printing.files as Record<string, unknown>).extra = 1;
    (printing.mqtt as Record<string, unknown>).topic = 'kept/topic';
    const configuration = await loaded({ printing: { value: printing }, hideConnectors: { value: true } });
    expect(warn).toHaveBeenCalledWith('Configuration validation failed:', expect.arrayContaining([expect.objectContaining({ path: '/printing/lp' })]));
    expect(configuration.get('printing').lp).toEqual(defaultSettings().printing.lp);
    expect(configuration.get('printing').mqtt.topic).toBe('kept/topic');
    expect('extra' in configuration.get('printing').files).toBe(false);
    await vi.waitFor(() => expect(info).toHaveBeenCalledWith('✓ Configuration corrected and persisted for keys: printing'));
    expect(fakeHost.setCalls.map((call) => call.key)).toEqual(['printing']);
    expect(fakeHost.setCalls[0].value).toEqual({ value: configuration.get('printing') });
  });

  it('keeps an unknown member while nothing fails, drops it from memory only when another key fails', async () => {
    const printing = defaultSettings().printing;
    const withExtra = { ...printing, files: { ...printing.files, extra: 1 } };
    const clean = await loaded({ printing: { value: withExtra } });
    expect((clean.get('printing').files as Record<string, unknown>).extra).toBe(1);

    fakeHost.reset();
    const repaired = await loaded({ printing: { value: withExtra }, showHelp: { value: 'yes' } });
    expect('extra' in repaired.get('printing').files).toBe(false);
    await vi.waitFor(() => expect(info).toHaveBeenCalledWith('✓ Configuration corrected and persisted for keys: showHelp'));
    expect(fakeHost.setCalls).toEqual([{ key: 'showHelp', value: { value: true } }]);
  });

  it('repairs values of the wrong type or range without losing the valid settings', async () => {
    const printing = defaultSettings().printing;
    printing.files.image.dpi = 'high' as never;
    printing.receipt.advanced.columns = 500;
    printing.mqtt.brokerUrl = 'mqtt://broker';
    printing.mode = 'bogus' as never;
    const configuration = await loaded({
      printing: { value: printing },
      recentFiles: { value: ['/a.qvn', 7, '/b.qvn'] },
      compactWindowPosition: { value: { x: 'left', y: 3 } },
      hideColumnHeaders: { value: true },
      stackMode: { value: 'remote' },
    });
    const repairedPrinting = configuration.get('printing');
    expect(repairedPrinting.files.image.dpi).toBe(203);
    expect(repairedPrinting.receipt.advanced.columns).toBe(48);
    expect(repairedPrinting.mode).toBe('files');
    expect(repairedPrinting.mqtt.brokerUrl).toBe('mqtt://broker');
    expect(configuration.get('recentFiles')).toEqual(['/a.qvn', '/b.qvn']);
    expect(configuration.get('compactWindowPosition')).toBeUndefined();
    expect(configuration.get('hideColumnHeaders')).toBe(true);
    expect(configuration.get('stackMode')).toBe('remote');
    await vi.waitFor(() => expect(info).toHaveBeenCalled());
    expect(fakeHost.setCalls.map((call) => call.key).sort()).toEqual(['compactWindowPosition', 'printing', 'recentFiles']);
    expect(fakeHost.settings.get('compactWindowPosition')).toEqual({ value: null });
  });

  it('logs a failed rewrite per key and carries on', async () => {
    fakeHost.failingSetKeys.add('showHelp');
    await loaded({ showHelp: { value: 1 }, helpActivePanel: { value: 'nope' } });
    await vi.waitFor(() => expect(info).toHaveBeenCalledWith('✓ Configuration corrected and persisted for keys: showHelp, helpActivePanel'));
    expect(error).toHaveBeenCalledWith('Failed to persist corrected config for showHelp:', 'Failed to set showHelp');
    expect(fakeHost.settings.get('helpActivePanel')).toEqual({ value: 'help' });
  });

  it('falls back to the defaults silently when the store cannot be opened', async () => {
    fakeHost.openFails = true;
    const configuration = await loaded();
    expect(configuration.isConfigLoaded).toBe(true);
    expect(configuration.backingStore).toBeNull();
    expect(configuration.config).toEqual(defaultSettings());
    configuration.set('showHelp', false);
    expect(configuration.get('showHelp')).toBe(false);
    expect(warn).not.toHaveBeenCalled();
  });
});

describe('changing the settings', () => {
  it('validates, keeps in memory and writes {"value": v}', async () => {
    const configuration = await loaded();
    configuration.set('hideConnectors', true);
    expect(configuration.get('hideConnectors')).toBe(true);
    await flush();
    expect(fakeHost.settings.get('hideConnectors')).toEqual({ value: true });
    expect(() => configuration.set('updateChannel', 'nightly' as never)).toThrow(/^Invalid value for updateChannel: /);
    expect(configuration.get('updateChannel')).toBe('stable');
  });

  it('keeps the value in memory when the write fails', async () => {
    const configuration = await loaded();
    fakeHost.failingSetKeys.add('showHelp');
    configuration.set('showHelp', false);
    await flush();
    expect(configuration.get('showHelp')).toBe(false);
    expect(error).toHaveBeenCalledWith('Failed to persist config showHelp:', 'Failed to set showHelp');
  });

  it('keeps ten recent files, newest first, compared exactly', async () => {
    const configuration = await loaded({ recentFiles: { value: ['/1', '/2', '/3'] } });
    configuration.addRecentFile('/3');
    expect(configuration.get('recentFiles')).toEqual(['/3', '/1', '/2']);
    configuration.addRecentFile('/3/');
    expect(configuration.get('recentFiles')).toEqual(['/3/', '/3', '/1', '/2']);
    for (let n = 4; n <= 10; n++) configuration.addRecentFile(`/${n}`);
    expect(configuration.get('recentFiles')).toHaveLength(10);
    expect(configuration.get('recentFiles').at(-1)).toBe('/1');
    configuration.clearRecentFiles();
    expect(configuration.get('recentFiles')).toEqual([]);
  });

  it('merges printing updates into their block and writes the whole tree', async () => {
    const configuration = await loaded();
    configuration.updatePrintingReceipt({ printerId: 'Star' });
    configuration.updatePrintingReceiptImageFonts({ titleSize: 30 });
    configuration.updatePrintingBluetoothDirectFonts({ titleSize: 1 });
    configuration.setPrintingMode('mqtt');
    const printing = configuration.get('printing');
    expect(printing.receipt.printerId).toBe('Star');
    expect(printing.receipt.model).toBe('');
    expect(printing.receipt.image.fonts).toEqual({ breadcrumbSize: 12, titleSize: 30, checklistSize: 14 });
    expect(printing.bluetooth.direct.fonts).toEqual({ breadcrumbSize: 1, titleSize: 1, checklistSize: 2 });
    expect(printing.mode).toBe('mqtt');
    await flush();
    expect(fakeHost.settings.get('printing')).toEqual({ value: printing });
  });

  it('reads and changes the image settings of the current printing mode', async () => {
    const printing = defaultSettings().printing;
    printing.mode = 'lp_printer';
    delete (printing.lp.image as Partial<typeof printing.lp.image>).paddingTopMm;
    const configuration = await loaded({ printing: { value: printing } });
    expect(configuration.getDefaultImageConfig()).toEqual({
      dpi: 203, widthMm: 58, paddingLeftMm: 4, paddingRightMm: 4, paddingTopMm: 2, paddingBottomMm: 2,
      fonts: { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 },
    });
    configuration.updateCurrentImageConfig({ widthMm: 80 });
    configuration.updateCurrentImageFonts({ checklistSize: 20 });
    expect(configuration.getCurrentImageConfig()).toMatchObject({ widthMm: 80, paddingTopMm: 2, fonts: { checklistSize: 20 } });
    configuration.setPrintingMode('files');
    configuration.updateCurrentImageConfig({ dpi: 300 });
    expect(configuration.get('printing').files.image).toMatchObject({ dpi: 300, paddingLeftMm: 1.5 });
    expect(configuration.get('printing').lp.image.widthMm).toBe(80);
  });
});

describe('the MQTT password', () => {
  const KEY = 'printing.mqtt.auth.password';
  const unavailable = 'Failed to store the secret in the Secret Service: The name org.freedesktop.secrets was not provided by any .service files';

  function printingWith(auth?: Record<string, string>) {
    const printing = defaultSettings().printing;
    printing.mqtt.brokerUrl = 'mqtt://broker';
    if (auth) (printing.mqtt as Record<string, unknown>).auth = auth;
    return { value: printing };
  }

  /** No write to the settings file and no console line carries the text. */
  function neverWritten(secret: string) {
    for (const call of fakeHost.setCalls) expect(JSON.stringify(call.value)).not.toContain(secret);
    for (const spy of [warn, info, error]) expect(JSON.stringify(spy.mock.calls)).not.toContain(secret);
  }

  it('is moved from an older settings file into the credential store at load', async () => {
    const configuration = await loaded({ printing: printingWith({ username: 'alice', password: 'old-secret' }) });
    expect(configuration.get('printing').mqtt.auth).toEqual({ username: 'alice', password: 'old-secret' });
    expect(fakeHost.secrets.get(KEY)).toBe('old-secret');
    await vi.waitFor(() => expect(fakeHost.setCalls.map((call) => call.key)).toEqual(['printing']));
    expect(fakeHost.settings.get('printing')).toEqual({ value: { ...configuration.get('printing'), mqtt: { ...configuration.get('printing').mqtt, auth: { username: 'alice' } } } });
    neverWritten('old-secret');
  });

  it('is merged back from the credential store, and the file is left as it is', async () => {
    fakeHost.secrets.set(KEY, 'wonder');
    const configuration = await loaded({ printing: printingWith({ username: 'alice' }) });
    expect(configuration.get('printing').mqtt.auth).toEqual({ username: 'alice', password: 'wonder' });
    await flush();
    expect(fakeHost.setCalls).toEqual([]);
    expect(warn).not.toHaveBeenCalled();
  });

  it('is written only to the credential store, one write at a time, the last text winning', async () => {
    const configuration = await loaded();
    configuration.updatePrintingMqtt({ auth: { username: 'alice', password: '' } });
    for (const typed of ['w', 'wo', 'won', 'wond', 'wonde', 'wonder']) {
      configuration.updatePrintingMqtt({ auth: { username: 'alice', password: typed } });
    }
    await configuration.secretsSettled();
    expect(fakeHost.secrets.get(KEY)).toBe('wonder');
    const sets = fakeHost.secretCalls.filter((call) => call.cmd === 'plugin:secrets|set');
    expect(sets.length).toBeLessThan(7);
    expect(sets.at(-1)?.args).toEqual({ key: KEY, label: 'Quorvane MQTT password', secret: 'wonder' });
    expect(fakeHost.settings.get('printing')).toMatchObject({ value: { mqtt: { auth: { username: 'alice' } } } });
    neverWritten('wond');
    configuration.set('printing', configuration.get('printing'));
    await configuration.secretsSettled();
    expect(fakeHost.secretCalls.filter((call) => call.cmd === 'plugin:secrets|set')).toHaveLength(sets.length);
    neverWritten('wond');
  });

  it('is kept for this session only when there is no credential store, and the user is told once', async () => {
    fakeHost.secretsUnavailable = unavailable;
    const configuration = await loaded();
    configuration.updatePrintingMqtt({ auth: { username: 'alice', password: 'typed' } });
    await configuration.secretsSettled();
    expect(configuration.secretNotice).toEqual({ name: 'MQTT password', cause: unavailable });
    configuration.clearSecretNotice();
    configuration.updatePrintingMqtt({ auth: { username: 'alice', password: 'typed-2' } });
    await configuration.secretsSettled();
    expect(configuration.get('printing').mqtt.auth?.password).toBe('typed-2');
    expect(configuration.secretNotice).toBeNull();
    expect(warn).toHaveBeenCalledWith(`The credential store could not keep ${KEY}; it is kept for this session only:`, unavailable);
    neverWritten('typed');
  });

  it('from an older file stays in memory without a credential store, leaves the file until a change, then is tried again', async () => {
    fakeHost.secretsUnavailable = unavailable;
    const configuration = await loaded({ printing: printingWith({ username: 'alice', password: 'old-secret' }) });
    expect(configuration.get('printing').mqtt.auth?.password).toBe('old-secret');
    expect(configuration.secretNotice).toEqual({ name: 'MQTT password', cause: unavailable });
    await flush();
    expect(fakeHost.setCalls).toEqual([]);

    fakeHost.secretsUnavailable = null;
    configuration.updatePrintingMqtt({ topic: 'todos/print' });
    await configuration.secretsSettled();
    expect(fakeHost.secrets.get(KEY)).toBe('old-secret');
    neverWritten('old-secret');
  });

  it('whose lookup failed is never replaced by the default of a repair', async () => {
    fakeHost.secrets.set(KEY, 'stored');
    fakeHost.overrides.set('plugin:secrets|get', () => {
      throw 'Failed to read the secret from the Secret Service: locked';
    });
    const configuration = await loaded({ printing: printingWith({ username: 'alice' }) });
    expect(configuration.get('printing').mqtt.auth).toEqual({ username: 'alice', password: '' });
    await vi.waitFor(() => expect(fakeHost.setCalls.map((call) => call.key)).toEqual(['printing']));
    await configuration.secretsSettled();
    expect(fakeHost.secretCalls.map((call) => call.cmd)).toEqual([]);
    expect(fakeHost.secrets.get(KEY)).toBe('stored');
    expect(JSON.stringify(fakeHost.settings.get('printing'))).not.toContain('password');

    configuration.updatePrintingMqtt({ auth: { username: 'alice', password: 'new' } });
    await configuration.secretsSettled();
    expect(fakeHost.secrets.get(KEY)).toBe('new');
  });
});

describe('the settings read ahead by the page\'s first code', () => {
  const KEY = 'printing.mqtt.auth.password';
  const stored = {
    hideConnectors: { value: true },
    updateChannel: { value: null },
    showHelp: false,
    printing: { value: { ...defaultSettings().printing, mqtt: { ...defaultSettings().printing.mqtt, auth: { username: 'alice' } } } },
  };

  /** Loads with the settings read ahead; answers the configuration and the per-key reads made. */
  async function loadedAhead() {
    let gets = 0;
    fakeHost.overrides.set('plugin:store|get', (args) => {
      gets++;
      return fakeHost.settings.get(args.key as string) ?? null;
    });
    beginSettingsReadAhead();
    const configuration = await loaded();
    fakeHost.overrides.delete('plugin:store|get');
    return { configuration, gets };
  }

  it("give what the load's own reads give, with no read of its own and the stored secret merged", async () => {
    fakeHost.secrets.set(KEY, 'wonder');
    const own = (await loaded(stored)).config;
    const secretReads = fakeHost.secretCalls.length;
    const { configuration, gets } = await loadedAhead();
    expect(configuration.config).toEqual(own);
    expect(configuration.get('printing').mqtt.auth).toEqual({ username: 'alice', password: 'wonder' });
    expect(gets).toBe(0);
    expect(fakeHost.secretCalls.length - secretReads).toBe(1);
    // Taken once: a later load asks again.
    expect((await loaded()).config).toEqual(own);
  });

  it('that failed leave the defaults, as a failed read does', async () => {
    for (const [key, value] of Object.entries(stored)) fakeHost.settings.set(key, value);
    fakeHost.openFails = true;
    const { configuration } = await loadedAhead();
    expect(configuration.isConfigLoaded).toBe(true);
    expect(configuration.config).toEqual(defaultSettings());
  });
});
