// The one way the interface reaches the host: named commands with a JSON
// arguments object, and events sent by the host.

type Envelope = { ok: true; value: unknown } | { ok: false; error: string };

export interface HostEvent<T> {
  event: string;
  id: number;
  payload: T;
}

interface Bridge {
  platform: string;
  arch: string;
  automation: boolean;
  errorEndpoint: string;
  homeFolders: string[];
  /** Build settings the host hands the page (service addresses). */
  settings?: Readonly<Record<string, string>>;
  /** Set in a page loaded again after its web process ended. */
  pageRecovered?: boolean;
  deliver(event: string, payload: unknown): void;
  listeners: Map<number, { event: string; handler: (e: HostEvent<unknown>) => void }>;
  nextId: number;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { quorvane?: { postMessage(message: unknown): Promise<unknown> } } };
    __QUORVANE__?: Bridge;
    __QUORVANE_TEST__?: { invoke: typeof invoke; listen: typeof listen; [name: string]: unknown };
  }
}

function channel() {
  const handler = typeof window !== 'undefined' ? window.webkit?.messageHandlers?.quorvane : undefined;
  if (!handler) throw new Error('Not running inside the Quorvane host');
  return handler;
}

/** True when the page runs inside the native shell (not a plain browser or a test). */
export function isNativeShell(): boolean {
  return typeof window !== 'undefined' && window.__QUORVANE__ !== undefined;
}

/** The platform name the host publishes ("linux" here); undefined outside the shell. */
export function hostPlatform(): string | undefined {
  return typeof window !== 'undefined' ? window.__QUORVANE__?.platform : undefined;
}

/** The machine's hardware name the host publishes ("x86_64"); undefined outside the shell. */
export function hostArch(): string | undefined {
  return typeof window !== 'undefined' ? window.__QUORVANE__?.arch : undefined;
}

/** The endpoint the interface reports its errors to; undefined outside the shell or when empty. */
export function hostErrorEndpoint(): string | undefined {
  return typeof window !== 'undefined' ? window.__QUORVANE__?.errorEndpoint || undefined : undefined;
}

/** The user's home folders, which error reports must not name. */
export function hostHomeFolders(): string[] {
  return (typeof window !== 'undefined' ? window.__QUORVANE__?.homeFolders : undefined) ?? [];
}

/** True in a page the host loaded again after its web process ended. */
export function hostPageRecovered(): boolean {
  return typeof window !== 'undefined' && window.__QUORVANE__?.pageRecovered === true;
}

/** A build setting the host published to the page; undefined outside the shell or when not given. */
export function hostSetting(name: string): string | undefined {
  const value = typeof window !== 'undefined' ? window.__QUORVANE__?.settings?.[name] : undefined;
  return typeof value === 'string' ? value : undefined;
}

/** Calls a host command; resolves with its value or rejects with exactly its error text. */
export async function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const reply = (await channel().postMessage({ cmd, args })) as Envelope;
  if (reply.ok) return reply.value as T;
  throw reply.error;
}

/** Where a call with a long text argument or answer goes when the page is the app's own. */
const BODY_CALL_PATH = '/__call';
/** The response header that marks a response which is the call's text value itself. */
const TEXT_ANSWER_HEADER = 'X-Quorvane-Answer';

/** True in the app's own page, whose scheme takes calls as requests. */
function onAppPage(): boolean {
  return typeof location !== 'undefined' && location.protocol === 'quorvane:' && typeof fetch === 'function';
}

/** A call as a request to the app scheme: its text argument as the body, its text answer as the response when asked. */
async function bodyCall<T>(
  cmd: string,
  args: Record<string, unknown>,
  body: { name: string; text: string } | null,
  textAnswer: boolean,
): Promise<T> {
  const query = new URLSearchParams({ cmd, args: JSON.stringify(args) });
  if (body) query.set('body', body.name);
  if (textAnswer) query.set('answer', 'text');
  const response = await fetch(`${BODY_CALL_PATH}?${query}`, { method: 'POST', body: body?.text ?? '' });
  if (response.headers.get(TEXT_ANSWER_HEADER) === 'text' && response.body) {
    const decoder = new TextDecoder();
    const parts: string[] = [];
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(decoder.decode(value, { stream: true }));
    }
    parts.push(decoder.decode());
    return parts.join('') as T;
  }
  const reply = (await response.json()) as Envelope;
  if (reply.ok) return reply.value as T;
  throw reply.error;
}

/**
 * Calls a host command with one long text argument, `name`. From the app's own page the text
 * travels as the body of a request to the app scheme, which the engine hands over without the
 * channel's conversion on the page's thread; anywhere else it goes through the channel with the
 * other arguments. Resolves and rejects as `invoke` does.
 */
export async function invokeWithText<T = unknown>(
  cmd: string,
  args: Record<string, unknown>,
  name: string,
  text: string,
): Promise<T> {
  if (!onAppPage()) return invoke<T>(cmd, { ...args, [name]: text });
  return bodyCall<T>(cmd, args, { name, text }, false);
}

/**
 * Calls a host command whose answer is a long text. From the app's own page the text comes back
 * as the response of a request to the app scheme, so that neither side keeps a channel copy of it;
 * anywhere else through the channel. Resolves and rejects as `invoke` does.
 */
export async function invokeForText(cmd: string, args: Record<string, unknown> = {}): Promise<string> {
  if (!onAppPage()) return invoke<string>(cmd, args);
  return bodyCall<string>(cmd, args, null, true);
}

/** Listens to a host event; the returned function stops listening. */
export async function listen<T = unknown>(
  event: string,
  handler: (e: HostEvent<T>) => void,
): Promise<() => Promise<void>> {
  const bridge = window.__QUORVANE__;
  if (!bridge) throw new Error('Not running inside the Quorvane host');
  const id = bridge.nextId++;
  bridge.listeners.set(id, { event, handler: handler as (e: HostEvent<unknown>) => void });
  try {
    await invoke('plugin:event|listen', { event, handler: id });
  } catch (error) {
    bridge.listeners.delete(id);
    throw error;
  }
  return async () => {
    bridge.listeners.delete(id);
    await invoke('plugin:event|unlisten', { event, eventId: id });
  };
}

const automation = typeof window !== 'undefined' && window.__QUORVANE__?.automation === true;
if (automation) window.__QUORVANE_TEST__ = { invoke, invokeForText, listen };

/** Publishes a value to end-to-end tests; only when the program runs under automation. */
export function exposeForTests(name: string, value: unknown): void {
  if (automation && window.__QUORVANE_TEST__) window.__QUORVANE_TEST__[name] = value;
}
