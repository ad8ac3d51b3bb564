// The message of a failure as the printing outputs report it: a text as it
// is, an error object's message, otherwise the given fallback.

export const UNKNOWN_ERROR = 'Unknown error';

export function errorMessage(error: unknown, fallback: string = UNKNOWN_ERROR): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return fallback;
}
