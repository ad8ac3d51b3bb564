// The client of the remote stack service: the start request and the event
// stream, both plain web requests of the page.
import { STACK_TEXTS } from '../texts';
import { MAX_STACK_PAYLOAD, START_TIMEOUT_MS } from '../timings';
import { stackEventsUrl, startStackUrl } from './addresses';
import { parseStackPayload, StackDataError, validateRemoteStack, type RemoteStack } from './remote-stack';
import type { StackTask, StackTimer } from '../store/configuration';

export interface StartStackBody {
  tasks: StackTask[];
  configuration: { timer?: StackTimer };
}

export type StartStackResult = { ok: true; stack: RemoteStack } | { ok: false; error: string };

/** The body's text, read up to the limit; `cut` when there was more. */
async function readText(response: Response, limit: number): Promise<{ text: string; cut: boolean }> {
  if (response.body === null) {
    const text = await response.text();
    return text.length > limit ? { text: text.slice(0, limit), cut: true } : { text, cut: false };
  }
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    text += decoder.decode(value, { stream: true });
    if (text.length > limit) {
      void reader.cancel();
      return { text: text.slice(0, limit), cut: true };
    }
  }
  text += decoder.decode();
  return { text, cut: false };
}

function messageOf(error: unknown): string {
  if (error instanceof Error && error.message !== '') return error.message;
  if (typeof error === 'string' && error !== '') return error;
  return STACK_TEXTS.unknownError;
}

/** Creates a stack on the service; `signal` abandons the request. */
export async function startRemoteStack(body: StartStackBody, signal?: AbortSignal): Promise<StartStackResult> {
  const controller = new AbortController();
  const abandon = () => controller.abort();
  signal?.addEventListener('abort', abandon);
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, START_TIMEOUT_MS);
  try {
    const response = await fetch(startStackUrl(), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
      signal: controller.signal,
    });
    const { text, cut } = await readText(response, MAX_STACK_PAYLOAD);
    if (!response.ok) return { ok: false, error: STACK_TEXTS.serverError(response.status, text) };
    if (cut) throw new StackDataError(STACK_TEXTS.stackDataTooLarge);
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch (error) {
      throw new Error(messageOf(error));
    }
    return { ok: true, stack: validateRemoteStack(parsed) };
  } catch (error) {
    const message = timedOut ? STACK_TEXTS.requestTimedOut : messageOf(error);
    return { ok: false, error: STACK_TEXTS.networkError(message) };
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', abandon);
  }
}

export interface StackEventHandlers {
  onConnected(stack: RemoteStack): void;
  onUpdate(stack: RemoteStack): void;
  onError(error: string): void;
}

export interface StackEvents {
  /** Whether the browser has given the stream up for good (it retries by itself otherwise). */
  readonly isClosedByBrowser: boolean;
  close(): void;
}

type StackEventName = 'connected' | 'update';

/** Follows the stack's event stream; after `close` no handler is called again. */
export function openStackEvents(stackId: string, handlers: StackEventHandlers): StackEvents {
  const source = new EventSource(stackEventsUrl(stackId));
  let closed = false;
  const receive = (name: StackEventName, deliver: (stack: RemoteStack) => void) => (event: Event) => {
    if (closed) return;
    const data = (event as MessageEvent<unknown>).data;
    if (typeof data !== 'string' || data === '') {
      console.warn(STACK_TEXTS.noData(name));
      return;
    }
    let stack: RemoteStack;
    try {
      stack = parseStackPayload(data);
    } catch (error) {
      console.error(STACK_TEXTS.parseFailedLog(name), data.length > 1000 ? `${data.slice(0, 1000)}…` : data, error);
      handlers.onError(STACK_TEXTS.parseFailed(name));
      return;
    }
    deliver(stack);
  };
  source.addEventListener('connected', receive('connected', (stack) => handlers.onConnected(stack)));
  source.addEventListener('update', receive('update', (stack) => handlers.onUpdate(stack)));
  source.addEventListener('heartbeat', () => undefined);
  source.addEventListener('error', () => {
    if (!closed) handlers.onError(STACK_TEXTS.connectionLost);
  });
  return {
    get isClosedByBrowser() {
      return source.readyState === EventSource.CLOSED;
    },
    close() {
      closed = true;
      source.close();
    },
  };
}
