import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_MQTT_TEMPLATE } from '../../core/settings-schema';
import { fakeHost } from '../../core/testing/fake-host';
import { mountPrinting, pick, storedPrinting } from '../settings/testing/mount';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

beforeEach(() => fakeHost.reset());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const field = (title: string) => screen.getByTitle(title) as HTMLInputElement;
const template = () => screen.getByRole('textbox', { name: 'JSON Template' }) as HTMLTextAreaElement;
const type = (element: HTMLElement, value: string) => act(() => fireEvent.change(element, { target: { value } }));
const storedMqtt = () => storedPrinting()?.mqtt;

describe('MqttSettingsPanel', () => {
  it('shows a new installation: empty broker, topic and credentials, QoS 0, retain off, the default template', async () => {
    await mountPrinting({ mode: 'mqtt' });
    for (const title of ['MQTT broker url', 'MQTT topic', 'MQTT username', 'MQTT password']) expect(field(title).value).toBe('');
    expect(field('MQTT password').type).toBe('password');
    expect(screen.getByRole('combobox', { name: 'QoS' }).textContent).toContain('QoS 0');
    expect(screen.getByRole('switch', { name: 'Retain' }).getAttribute('aria-checked')).toBe('false');
    expect(template().value).toBe(DEFAULT_MQTT_TEMPLATE);
    expect(document.querySelector('.mqtt-template__variables')?.textContent).toBe(
      'Available variables:• ${image_base64} - Base64 encoded PNG image• ${paper_width_mm} - Paper width in millimeters' +
        '• ${paper_height_mm} - Paper height in millimeters• ${timestamp} - Current timestamp in milliseconds',
    );
  });

  it('writes every edit at once, the broker URL as typed and QoS as a number', async () => {
    await mountPrinting({ mode: 'mqtt' });
    type(field('MQTT broker url'), 'localhost:1883');
    type(field('MQTT topic'), 'todos/print');
    await pick('QoS', 'QoS 2');
    await act(async () => fireEvent.click(screen.getByRole('switch', { name: 'Retain' })));
    expect(storedMqtt()).toMatchObject({ brokerUrl: 'localhost:1883', topic: 'todos/print', qos: 2, retain: true });
  });

  it('writes a whole credentials record; the password goes to the credential store only', async () => {
    const store = await mountPrinting({ mode: 'mqtt' });
    type(field('MQTT username'), 'alice');
    expect(store.configuration.get('printing').mqtt.auth).toEqual({ username: 'alice', password: '' });
    type(field('MQTT password'), 'wonder');
    await store.configuration.secretsSettled();
    expect(store.configuration.get('printing').mqtt.auth).toEqual({ username: 'alice', password: 'wonder' });
    expect(storedMqtt().auth).toEqual({ username: 'alice' });
    expect(fakeHost.secrets.get('printing.mqtt.auth.password')).toBe('wonder');
    type(field('MQTT username'), '');
    expect(store.configuration.get('printing').mqtt.auth).toEqual({ username: '', password: 'wonder' });
  });

  it('keeps an emptied template empty and shows the placeholder', async () => {
    await mountPrinting({ mode: 'mqtt' });
    type(template(), '');
    expect(storedMqtt().jsonTemplate).toBe('');
    expect(template().value).toBe('');
    expect(template().placeholder).toBe('Enter your custom JSON template...');
  });
});
