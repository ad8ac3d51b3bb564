// Every change the printing panels make is checked against the settings schema
// before it reaches the store's printing writers, which write without a check:
// a value the schema refuses is not written, and the control shows why.
import type { TSchema } from '@sinclair/typebox';
import { useState } from 'react';
import { SettingsSchema, settingsErrors } from '../../core/settings-schema';
import { TEXT } from '../../core/texts';

type Fields = Record<string, unknown>;
type SchemaNode = TSchema & { properties?: Record<string, SchemaNode>; minimum?: number; maximum?: number };

/** The schema of a block of the printing setting, by its path below `printing`. */
function blockSchema(path: readonly string[]): SchemaNode {
  let node = SettingsSchema.properties.printing as SchemaNode;
  for (const key of path) {
    const next = node.properties?.[key];
    if (next === undefined) throw new Error(`No printing setting ${[...path].join('.')}`);
    node = next;
  }
  return node;
}

function fieldSchema(path: readonly string[], field: string): SchemaNode {
  const schema = blockSchema(path).properties?.[field];
  if (schema === undefined) throw new Error(`No printing setting ${[...path, field].join('.')}`);
  return schema;
}

/** Why the schema refuses fields about to be laid over the block at `path`, or nothing. */
export function printingRefusal(path: readonly string[], fields: Fields): string | undefined {
  const messages = Object.entries(fields).flatMap(([field, value]) =>
    settingsErrors(fieldSchema(path, field), value).map((error) => error.message),
  );
  return messages.length === 0 ? undefined : TEXT.invalidValueFor('printing', messages);
}

/** The schema's bounds of a number setting. */
export function schemaRange(path: readonly string[], field: string): { min?: number; max?: number } {
  const { minimum, maximum } = fieldSchema(path, field);
  return { min: minimum, max: maximum };
}

/**
 * A writer that checks first: answers whether the fields were written, and keeps
 * the refusal text of the last change (nothing once a change is written).
 */
export function useCheckedWrite(path: readonly string[], write: (fields: Fields) => void) {
  const [refusal, setRefusal] = useState<string>();
  const change = (fields: Fields): boolean => {
    const refused = printingRefusal(path, fields);
    setRefusal(refused);
    if (refused === undefined) write(fields);
    return refused === undefined;
  };
  return { refusal, change };
}
