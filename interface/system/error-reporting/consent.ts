// The interface's consent: read from the settings store for every event,
// never kept; an event leaves only while it is recorded.
import { SETTINGS_FILE, SettingsStore } from '../../core/settings-service';
import { ERROR_REPORTING_TEXTS as T } from './texts';

export const CONSENT_KEY = 'userAcceptedErrorReporting';

/** The part of the settings store the reader needs. */
export interface ConsentStore {
  get(key: string): Promise<unknown>;
}

const openSettings = (): Promise<ConsentStore> => SettingsStore.open(SETTINGS_FILE);

/** A stored boolean, or the `value` member of a stored object read as a condition; never fails. */
export async function readErrorReportingConsent(open: () => Promise<ConsentStore> = openSettings): Promise<boolean> {
  try {
    const stored = await (await open()).get(CONSENT_KEY);
    if (typeof stored === 'boolean') return stored;
    if (typeof stored === 'object' && stored !== null && !Array.isArray(stored) && 'value' in stored) {
      return Boolean((stored as { value: unknown }).value);
    }
    return false;
  } catch (error) {
    console.warn(T.storeFailed, error);
    return false;
  }
}

/** The client's before-send hook: the event when consent is recorded, else null. */
export async function consentFilter<E>(event: E, read: () => Promise<boolean> = readErrorReportingConsent): Promise<E | null> {
  console.log(T.checking);
  try {
    if (await read()) {
      console.log(T.consented);
      return event;
    }
    console.log(T.notConsented);
    return null;
  } catch (error) {
    console.warn(T.filterFailed, error);
    console.log(T.forSafety);
    return null;
  }
}
