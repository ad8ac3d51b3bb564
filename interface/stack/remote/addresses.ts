// The remote stack service and its viewer page, at the addresses the build
// gives the host, which publishes them to the page.
import { hostSetting } from '../../core/host';

/** The service's base address: scheme and host, no trailing slash. */
export function stackServiceBaseUrl(): string {
  return hostSetting('stackServiceBaseUrl') ?? '';
}

/** The viewer site's base address, ending with a slash. */
export function stackViewerBaseUrl(): string {
  return hostSetting('stackViewerBaseUrl') ?? '';
}

export const startStackUrl = (): string => `${stackServiceBaseUrl()}/api/stack/start-stack`;

/** The event stream of a stack; the id is encoded as one query value. */
export const stackEventsUrl = (stackId: string): string =>
  `${stackServiceBaseUrl()}/api/stack/get-stack?id=${encodeURIComponent(stackId)}`;

/** The viewer page of a stack; the id is encoded as one query value. */
export const stackViewerUrl = (stackId: string): string =>
  `${stackViewerBaseUrl()}free-tool/stack-run?id=${encodeURIComponent(stackId)}`;
