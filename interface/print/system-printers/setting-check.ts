// The sender's settings checked against the settings schema before anything
// is drawn or sent: the store's printing writers write without a check, and a
// value out of range would otherwise print fallback tickets or odd paper.
import type { TSchema } from '@sinclair/typebox';
import { SettingsSchema, settingsErrors } from '../../core/settings-schema';
import { TEXT } from './texts';

type SchemaNode = TSchema & { properties?: Record<string, SchemaNode> };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

function schemaAt(path: readonly string[]): SchemaNode {
  let node = SettingsSchema.properties.printing as SchemaNode;
  for (const key of path) {
    const next = node.properties?.[key];
    if (next === undefined) throw new Error(`No printing setting ${path.join('.')}`);
    node = next;
  }
  return node;
}

/**
 * Throws the first member of `record` that the schema of the printing setting
 * at `path` refuses, named by its whole path. Absent members, and members the
 * schema does not know, pass.
 */
export function checkPrintingSettings(path: readonly string[], record: object | undefined): void {
  if (record === undefined) return;
  const schema = schemaAt(path);
  for (const [key, value] of Object.entries(record)) {
    const field = schema.properties?.[key];
    if (field === undefined || value === undefined) continue;
    if (field.properties !== undefined && isRecord(value)) {
      checkPrintingSettings([...path, key], value);
      continue;
    }
    const [error] = settingsErrors(field, value);
    if (error !== undefined) throw new Error(TEXT.invalidSetting(['printing', ...path, key].join('.'), error.message));
  }
}
