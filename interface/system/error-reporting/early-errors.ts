// Errors the page meets before the reporting client has started: kept, so
// that the client reports them (through the same consent filter) once it has.

/** At most this many are kept; later ones are only written to the console. */
const MOST_KEPT = 50;

let kept: unknown[] | null = null;

const keep = (error: unknown) => {
  if (kept !== null && kept.length < MOST_KEPT) kept.push(error);
};
const onError = (event: ErrorEvent) => keep(event.error ?? event.message);
const onRejection = (event: PromiseRejectionEvent) => keep(event.reason);

/** Starts keeping the page's uncaught errors and unhandled rejections; once. */
export function keepEarlyErrors(): void {
  if (kept !== null) return;
  kept = [];
  window.addEventListener('error', onError);
  window.addEventListener('unhandledrejection', onRejection);
}

/** The errors kept so far, in order; keeping stops. */
export function takeEarlyErrors(): unknown[] {
  window.removeEventListener('error', onError);
  window.removeEventListener('unhandledrejection', onRejection);
  const taken = kept ?? [];
  kept = null;
  return taken;
}
