import { describe, expect, it, vi } from 'vitest';

const client = vi.hoisted(() => ({ init: vi.fn(), capture: vi.fn() }));
vi.mock('@sentry/browser', () => ({ init: client.init, captureException: client.capture }));

import { prepareErrorReporting, startErrorReporting } from './start';

describe('startErrorReporting', () => {
  it('starts the client once and reports the errors met before it, in order and at most 50', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    prepareErrorReporting();
    const thrown = new Error('thrown before the client');
    window.dispatchEvent(new ErrorEvent('error', { error: thrown, message: thrown.message }));
    // The test page has no PromiseRejectionEvent: an event with the same member stands for one.
    window.dispatchEvent(Object.assign(new Event('unhandledrejection'), { reason: 'refused' }));
    for (let i = 0; i < 60; i++) window.dispatchEvent(new ErrorEvent('error', { message: `later ${i}` }));

    await Promise.all([startErrorReporting(), startErrorReporting()]);
    expect(client.init).toHaveBeenCalledTimes(1);
    const reported = client.capture.mock.calls.map(([error]) => error);
    expect(reported.slice(0, 3)).toEqual([thrown, 'refused', 'later 0']);
    expect(reported).toHaveLength(50);
  });
});
