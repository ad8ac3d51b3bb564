import { Value } from '@sinclair/typebox/value';
import { describe, expect, it } from 'vitest';
import { repairSettings } from './settings-repair';
import { DEFAULT_MQTT_TEMPLATE, NEWLINE_LF, SettingsSchema, defaultSettings, type Settings } from './settings-schema';

type Edit = (settings: Settings & Record<string, unknown>) => void;

describe('the settings schema', () => {
  it('builds a complete default configuration that validates', () => {
    const defaults = defaultSettings();
    expect(Value.Check(SettingsSchema, defaults)).toBe(true);
    expect('compactWindowPosition' in defaults).toBe(false);
    expect('auth' in defaults.printing.mqtt).toBe(false);
    expect(defaults.printing.files.image.paddingLeftMm).toBe(1.5);
    expect(defaults.printing.lp.image.paddingRightMm).toBe(4);
    expect(defaults.printing.receipt.direct.fonts).toEqual({ breadcrumbSize: 1, titleSize: 3, checklistSize: 2 });
    expect(defaults.printing.bluetooth.advanced).toEqual({ enabled: false, columns: 48, feedBeforeCut: 4, newline: NEWLINE_LF, imageMode: 'column' });
    expect(NEWLINE_LF).toHaveLength(2);
  });

  it('holds the default MQTT template byte for byte', () => {
    expect(DEFAULT_MQTT_TEMPLATE).toBe(
      '{\n  "data_type": "png",\n  "data_base64": "${image_base64}",\n  "paper_type": 0,\n' +
        '  "paper_width_mm": ${paper_width_mm},\n  "paper_height_mm": ${paper_height_mm},\n  "cut_paper": 1\n}',
    );
    const filled = DEFAULT_MQTT_TEMPLATE.split('${image_base64}').join('QUJD').split('${paper_width_mm}').join('58').split('${paper_height_mm}').join('80');
    expect(JSON.parse(filled)).toEqual({ data_type: 'png', data_base64: 'QUJD', paper_type: 0, paper_width_mm: 58, paper_height_mm: 80, cut_paper: 1 });
  });

  it.each<[string, Edit, boolean]>([
    ['recentFiles of 10 texts', (s) => (s.recentFiles = Array(10).fill('/f')), true],
    ['recentFiles of 11 texts', (s) => (s.recentFiles = Array(11).fill('/f')), false],
    ['dpi 72', (s) => (s.printing.files.image.dpi = 72), true],
    ['dpi 600', (s) => (s.printing.files.image.dpi = 600), true],
    ['dpi 150.5', (s) => (s.printing.files.image.dpi = 150.5), true],
    ['dpi 71.5', (s) => (s.printing.files.image.dpi = 71.5), false],
    ['dpi 601', (s) => (s.printing.files.image.dpi = 601), false],
    ['auth with username and password', (s) => (s.printing.mqtt.auth = { username: 'u', password: 'p' }), true],
    ['auth with a third member', (s) => (s.printing.mqtt.auth = { username: 'u', password: 'p', token: 't' } as never), false],
    ['files with an extra member', (s) => Object.assign(s.printing.files, { extra: 1 }), true],
    ['any text as bluetooth.language', (s) => (s.printing.bluetooth.language = 'anything'), true],
    ['star-line as receipt language', (s) => (s.printing.receipt.advanced.language = 'star-line'), true],
    ['another receipt language', (s) => (s.printing.receipt.advanced.language = 'anything' as never), false],
    ['a control character as newline', (s) => (s.printing.receipt.advanced.newline = '\n' as never), false],
    ['qos 2', (s) => (s.printing.mqtt.qos = 2), true],
    ['qos "1"', (s) => (s.printing.mqtt.qos = '1' as never), false],
    ['printing without bluetooth', (s) => delete (s.printing as Partial<Settings['printing']>).bluetooth, false],
    ['compactWindowPosition with x and y', (s) => (s.compactWindowPosition = { x: 1, y: 2 }), true],
    ['compactWindowPosition with only x', (s) => (s.compactWindowPosition = { x: 1 } as never), false],
  ])('%s passes: %s', (_name, edit, valid) => {
    const settings = defaultSettings() as Settings & Record<string, unknown>;
    edit(settings);
    expect(Value.Check(SettingsSchema, settings)).toBe(valid);
  });

  it('repairs a missing block with its defaults and keeps the valid members', () => {
    const settings = defaultSettings();
    settings.printing.mode = 'mqtt';
    delete (settings.printing as Partial<Settings['printing']>).bluetooth;
    const repaired = repairSettings(settings);
    expect(repaired.printing.bluetooth).toEqual(defaultSettings().printing.bluetooth);
    expect(repaired.printing.mode).toBe('mqtt');
  });
});
