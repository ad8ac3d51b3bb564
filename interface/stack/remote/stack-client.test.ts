// @vitest-environment node
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeHost } from '../../core/testing/fake-host';
import { startFakeStackServer } from '../../../tests/fake-stack-server.mjs';
import { startRemoteStack } from './stack-client';
import { stackEventsUrl, stackViewerUrl } from './addresses';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

let service: Awaited<ReturnType<typeof startFakeStackServer>>;

beforeAll(async () => {
  service = await startFakeStackServer({ idPrefix: 'a b/?&#' });
});
afterAll(() => service.close());
beforeEach(() => {
  fakeHost.reset();
  fakeHost.buildSettings.set('stackServiceBaseUrl', service.url);
  fakeHost.buildSettings.set('stackViewerBaseUrl', 'https://viewer.example/');
  service.setMode({});
});

const TASKS = [
  { id: 't1', text: '<b>one</b>', finished: false, breadcrumb: ['P'] },
  { id: 't2', text: 'two', finished: true, breadcrumb: [] },
];

describe('starting a remote stack', () => {
  it('posts the tasks and the timer as JSON and takes the stack it gets back', async () => {
    const result = await startRemoteStack({ tasks: TASKS, configuration: { timer: { type: 'duration', minutes: 45 } } });
    expect(service.starts().at(-1)).toEqual({ tasks: TASKS, configuration: { timer: { type: 'duration', minutes: 45 } } });
    expect(service.requests.at(-1)?.contentType).toBe('application/json');
    expect(result.ok && result.stack).toEqual({ id: expect.stringMatching(/^a b\/\?&#\d+$/), data: { tasks: TASKS } });
  });

  it.each([
    ['a failing status', { startStatus: 500, body: 'boom' }, 'Server error: 500 - boom'],
    ['an answer that is not JSON', { badJson: true }, /^Network error: ./],
    ['a stack without an id', { missingId: true }, 'Network error: Invalid stack data'],
  ])('fails on %s', async (_, mode, error) => {
    service.setMode(mode);
    const result = await startRemoteStack({ tasks: TASKS, configuration: {} });
    expect(result.ok).toBe(false);
    expect(!result.ok && result.error).toMatch(error);
  });

  it('fails with a network error when nothing answers', async () => {
    fakeHost.buildSettings.set('stackServiceBaseUrl', 'http://127.0.0.1:9');
    const result = await startRemoteStack({ tasks: [], configuration: {} });
    expect(!result.ok && result.error).toMatch(/^Network error: ./);
  });

  it('puts the stack id into addresses as one encoded query value', () => {
    expect(stackEventsUrl('a b/?&#1')).toBe(`${service.url}/api/stack/get-stack?id=a%20b%2F%3F%26%231`);
    expect(stackViewerUrl('x&y=1')).toBe('https://viewer.example/free-tool/stack-run?id=x%26y%3D1');
  });
});
