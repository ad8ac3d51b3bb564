// The stack record the remote service returns and streams, checked before use:
// a payload is taken only when it is an object with a text `id` and a `data`
// member holding a list of well-formed tasks, within the size and count limits.
// Members the record does not name are dropped.
import { Type, type Static } from '@sinclair/typebox';
import { Value } from '@sinclair/typebox/value';
import { MAX_STACK_TASKS, type StackTask } from '../store/configuration';
import { STACK_TEXTS } from '../texts';
import { MAX_STACK_PAYLOAD } from '../timings';

/** Ids the service gives a stack: long enough for any id scheme, short enough for an address. */
const MAX_STACK_ID_LENGTH = 256;

const RemoteTaskSchema = Type.Object({
  id: Type.String({ minLength: 1 }),
  text: Type.String(),
  finished: Type.Boolean(),
  breadcrumb: Type.Optional(Type.Array(Type.String())),
});

const RemoteStackSchema = Type.Object({
  id: Type.String({ minLength: 1, maxLength: MAX_STACK_ID_LENGTH }),
  data: Type.Object({ tasks: Type.Array(RemoteTaskSchema, { maxItems: MAX_STACK_TASKS }) }),
});

type CheckedStack = Static<typeof RemoteStackSchema>;

export interface RemoteStack {
  id: string;
  data: { tasks: StackTask[] };
}

export type RemoteConnectionState =
  | { status: 'idle' }
  | { status: 'connecting' }
  | { status: 'connected'; stack: RemoteStack }
  | { status: 'error'; error: string };

/** A payload that is not a stack: its message is the text shown. */
export class StackDataError extends Error {}

/** The checked stack, holding only the members it names. */
export function validateRemoteStack(value: unknown): RemoteStack {
  if (!Value.Check(RemoteStackSchema, value)) throw new StackDataError(STACK_TEXTS.invalidStackData);
  const checked = value as CheckedStack;
  const tasks = checked.data.tasks.map(({ id, text, finished, breadcrumb }) => {
    const task: StackTask = { id, text, finished };
    if (breadcrumb !== undefined) task.breadcrumb = [...breadcrumb];
    return task;
  });
  return { id: checked.id, data: { tasks } };
}

/** Refuses a text above the size limit before anything parses it. */
export function checkPayloadSize(text: string): void {
  if (text.length > MAX_STACK_PAYLOAD) throw new StackDataError(STACK_TEXTS.stackDataTooLarge);
}

/** Parses an event's data as JSON, once more when that gives a text, and checks the stack. */
export function parseStackPayload(data: string): RemoteStack {
  checkPayloadSize(data);
  let value: unknown = JSON.parse(data);
  if (typeof value === 'string') {
    checkPayloadSize(value);
    value = JSON.parse(value);
  }
  return validateRemoteStack(value);
}
