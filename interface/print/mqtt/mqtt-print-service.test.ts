import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import type { PrintItem } from '../items/print-item';
import { FakeSurfaces, type FakeSurface } from '../render/testing/fake-surfaces';
import { senderImageConfig, type MqttPrintConfig } from '../service/sender-configs';
import { MqttPrintService } from './mqtt-print-service';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

const NOW = 1_700_000_000_123;
const items = (...titles: string[]): PrintItem[] => titles.map((title) => ({ title, checklist: [], breadcrumb: [] }));

const config = (fields: Partial<MqttPrintConfig> = {}): MqttPrintConfig => ({
  brokerUrl: 'mqtt://127.0.0.1:1883',
  topic: 'todos/print',
  qos: 1,
  retain: false,
  imageConfig: senderImageConfig(undefined),
  ...fields,
});

/** The sender over fake surfaces whose PNG is "PNG<width>x<height>"; answers it with the batches it sent. */
function sender(fields: Partial<MqttPrintConfig> = {}, reply: (args: Record<string, unknown>) => unknown = () => null) {
  const surfaces = new FakeSurfaces();
  const batches: Record<string, unknown>[] = [];
  fakeHost.overrides.set('send_mqtt_messages_batch', (args) => {
    batches.push(args);
    return reply(args);
  });
  const service = new MqttPrintService(config(fields), {
    surfaces,
    pngDataUrl: (surface) => `data:image/png;base64,PNG${surface.width}x${surface.height}`,
    now: () => NOW,
  });
  return { service, surfaces, batches };
}

let consoleError: ReturnType<typeof vi.spyOn>;
let consoleInfo: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  fakeHost.reset();
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  consoleInfo = vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => vi.restoreAllMocks());

describe('MqttPrintService', () => {
  it('publishes one message per ticket, in item order, in one batch with the settings', async () => {
    const auth = { username: 'alice', password: 'wonder' };
    const { service, surfaces, batches } = sender({ qos: 2, retain: true, auth });
    await service.print(items('First', 'Second', 'Third'));

    expect(batches).toHaveLength(1);
    const { messages, ...rest } = batches[0];
    expect(rest).toEqual({ brokerUrl: 'mqtt://127.0.0.1:1883', topic: 'todos/print', qos: 2, retain: true, auth, delayMs: 100 });
    const parsed = (messages as string[]).map((message) => JSON.parse(message));
    const tickets = surfaces.drawn().filter((surface) => surface.putImages.length > 0) as FakeSurface[];
    expect(tickets).toHaveLength(3);
    parsed.forEach((message, n) => {
      expect(message).toMatchObject({ data_type: 'png', paper_type: 0, paper_width_mm: 58, cut_paper: 1 });
      expect(message.data_base64).toBe(`PNG${tickets[n].width}x${tickets[n].height}`);
      expect(Number.isInteger(message.paper_height_mm)).toBe(true);
    });
    // Tickets keep their own pixel size, not snapped to multiples of 8.
    expect(service.singleImageService.imageConfig.enforceMultipleOf8).toBe(false);
    expect(tickets.every((surface) => surface.released)).toBe(true);
    expect(consoleInfo).toHaveBeenCalledWith('Successfully sent 3 messages via MQTT');
  });

  it('leaves the auth key out when no credentials are stored', async () => {
    const { service, batches } = sender();
    await service.print(items('Only'));
    expect(batches[0]).not.toHaveProperty('auth');
  });

  it('fills the user template, timestamp included, and publishes it unchecked', async () => {
    const { service, batches } = sender({ jsonTemplate: '${timestamp} ${paper_width_mm} ${other} {not json' });
    await service.print(items('A'));
    expect(batches[0].messages).toEqual([`${NOW} 58 \${other} {not json`]);
  });

  it('sends an empty list for no items', async () => {
    const { service, batches } = sender();
    await service.print([]);
    expect(batches[0].messages).toEqual([]);
    expect(consoleInfo).toHaveBeenCalledWith('Successfully sent 0 messages via MQTT');
  });

  it('fails with the prefixed host text and writes the console line', async () => {
    const { service } = sender({}, () => {
      throw 'Invalid broker URL: empty host';
    });
    await expect(service.print(items('A'))).rejects.toThrow(new Error('MQTT printing failed: Invalid broker URL: empty host'));
    expect(consoleError).toHaveBeenCalledWith('Failed to send images via MQTT:', 'Invalid broker URL: empty host');
  });

  it('fails without a drawing surface, and sends nothing when a message cannot be built', async () => {
    const { service, surfaces, batches } = sender();
    surfaces.noContextFor = (width) => width === 100;
    const image = { data: new Uint8ClampedArray(100 * 4 * 4), width: 100, height: 4 };
    await expect(service.buildMessageForImage(image)).rejects.toThrow(new Error('Could not create 2d context'));

    const broken = new MqttPrintService(config(), {
      surfaces,
      pngDataUrl: () => {
        throw new Error('no encoder');
      },
    });
    await expect(broken.print(items('A'))).rejects.toThrow(new Error('MQTT printing failed: no encoder'));
    expect(batches).toHaveLength(0);
  });

  it('gives the fallback image its size at the configured resolution', async () => {
    const { service } = sender({ jsonTemplate: '${paper_width_mm}x${paper_height_mm}' });
    const fallback = { data: new Uint8ClampedArray(200 * 100 * 4), width: 200, height: 100 };
    expect(await service.buildMessageForImage(fallback)).toBe('25.02463054187192x12.51231527093596');
  });
});
