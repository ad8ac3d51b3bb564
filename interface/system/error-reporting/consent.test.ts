import { afterEach, describe, expect, it, vi } from 'vitest';
import { CONSENT_KEY, consentFilter, readErrorReportingConsent } from './consent';
import { errorReportingOptions } from './init';
import { withoutConsoleValues, withoutHomeFolders } from './scrub';
import { ERROR_REPORTING_TEXTS as T } from './texts';

const storeHolding = (stored: unknown) => async () => ({
  get: async (key: string) => (key === CONSENT_KEY ? stored : 'another key'),
});

function consoleLines() {
  const log = vi.spyOn(console, 'log').mockImplementation(() => {});
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  return { log: () => log.mock.calls, warn: () => warn.mock.calls };
}

afterEach(() => vi.restoreAllMocks());

describe('readErrorReportingConsent', () => {
  it.each([
    ['absent', null, false],
    ['true', true, true],
    ['false', false, false],
    ['{"value":true}', { value: true }, true],
    ['{"value":false}', { value: false }, false],
    ['{"value":"yes"}', { value: 'yes' }, true],
    ['{"value":0}', { value: 0 }, false],
    ['{"value":""}', { value: '' }, false],
    ['{"value":null}', { value: null }, false],
    ['a text', 'true', false],
    ['a number', 1, false],
    ['an array', [true], false],
    ['an object without value', { other: true }, false],
  ])('%s', async (_name, stored, expected) => {
    expect(await readErrorReportingConsent(storeHolding(stored))).toBe(expected);
  });

  it('answers false with the warning when the store cannot be reached', async () => {
    const lines = consoleLines();
    const failure = 'store unavailable';
    expect(await readErrorReportingConsent(() => Promise.reject(failure))).toBe(false);
    expect(lines.warn()).toEqual([[T.storeFailed, failure]]);
  });
});

describe('the consent filter', () => {
  const event = { message: 'x' };

  it('lets the event through with consent and drops it without, with its lines', async () => {
    const lines = consoleLines();
    expect(await consentFilter(event, async () => true)).toBe(event);
    expect(await consentFilter(event, async () => false)).toBeNull();
    expect(lines.log()).toEqual([[T.checking], [T.consented], [T.checking], [T.notConsented]]);
  });

  it('drops the event after the two safety lines when the check throws', async () => {
    const lines = consoleLines();
    const error = new Error('broken');
    expect(await consentFilter(event, () => Promise.reject(error))).toBeNull();
    expect(lines.warn()).toEqual([[T.filterFailed, error]]);
    expect(lines.log()).toEqual([[T.checking], [T.forSafety]]);
  });
});

describe('the client options', () => {
  it('leave out client reports, sessions and the user, and pass events through the filter without home paths', async () => {
    const options = errorReportingOptions('https://k@h/2', ['/home/someone'], async (e) => e);
    expect(options).toMatchObject({ environment: 'production', sendClientReports: false, dataCollection: { userInfo: false } });
    const integrations = options.integrations as (d: { name: string }[]) => { name: string }[];
    expect(integrations([{ name: 'BrowserSession' }, { name: 'GlobalHandlers' }])).toEqual([{ name: 'GlobalHandlers' }]);
    const sent = await options.beforeSend!(
      { type: undefined, breadcrumbs: [{ message: 'Opened /home/someone/lists/a.qvn' }] },
      {},
    );
    expect(sent?.breadcrumbs?.[0]?.message).toBe('Opened ~/lists/a.qvn');
    const dropped = errorReportingOptions('https://k@h/2', [], async () => null);
    expect(await dropped.beforeSend!({ type: undefined }, {})).toBeNull();
  });

  it('keep the line of a console breadcrumb, not the values logged with it', () => {
    const logged = { category: 'console', message: 'Transaction [object Object]', data: { arguments: ['Transaction', { text: 'secret' }], logger: 'console' } };
    expect(withoutConsoleValues(logged)).toEqual({ category: 'console', message: 'Transaction [object Object]', data: { logger: 'console' } });
    const click = { category: 'ui.click', message: 'div.row' };
    expect(withoutConsoleValues(click)).toBe(click);
    expect(errorReportingOptions(undefined, []).beforeBreadcrumb!(logged, {})).toEqual(withoutConsoleValues(logged));
  });

  it('replace the longest home first, in keys and texts', () => {
    expect(withoutHomeFolders({ '/h/a/x': ['/h/a/b/y', '/h/a/z', 3] }, ['/h/a', '/h/a/b'])).toEqual({ '~/x': ['~/y', '~/z', 3] });
  });
});
