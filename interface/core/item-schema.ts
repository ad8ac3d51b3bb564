// The checks the item mutators apply to their arguments.
import { FormatRegistry, Type, type TSchema } from '@sinclair/typebox';
import { Value } from '@sinclair/typebox/value';
import { CUID2_PATTERN, ROOT_ID, TRASH_ID } from './ids';
import { TEXT } from './texts';

if (!FormatRegistry.Has('cuid2')) FormatRegistry.Set('cuid2', (value) => CUID2_PATTERN.test(value));

export const ItemSchema = {
  parentId: Type.Union([Type.String({ format: 'cuid2' }), Type.Literal(ROOT_ID), Type.Literal(TRASH_ID)]),
  position: Type.String(),
  text: Type.String(),
  finished: Type.Boolean(),
} as const;

/** Returns the value when it passes the check; throws "Validation failed: " and the error list otherwise. */
export function validateOrThrow<T>(check: TSchema, value: T): T {
  if (Value.Check(check, value)) return value;
  const errors = [...Value.Errors(check, value)].map(({ type, path, value, message }) => ({ type, path, value, message }));
  throw new Error(TEXT.validationFailed + JSON.stringify(errors));
}
