// Repair of a stored configuration that fails the schema: unknown members go,
// absent ones get their defaults, and a value that is still of the wrong type
// or out of range falls back to its default, so every valid setting stays.
import { Kind, type TArray, type TObject, type TSchema } from '@sinclair/typebox';
import { Value } from '@sinclair/typebox/value';
import { SettingsSchema, defaultSettings, type Settings } from './settings-schema';

function passes(schema: TSchema, value: unknown): boolean {
  return Value.Check(schema, value);
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** The value when valid, else its valid parts over the fallback, else the fallback (undefined drops it). */
function keepValid(schema: TSchema, value: unknown, fallback: unknown): unknown {
  if (passes(schema, value)) return value;
  if (schema[Kind] === 'Object' && isPlainObject(value)) {
    const properties = (schema as TObject).properties;
    const kept: Record<string, unknown> = { ...value };
    const defaults = isPlainObject(fallback) ? fallback : {};
    for (const key of Object.keys(properties)) {
      const repaired = keepValid(properties[key], value[key], defaults[key]);
      if (repaired === undefined) delete kept[key];
      else kept[key] = repaired;
    }
    if (passes(schema, kept)) return kept;
  }
  if (schema[Kind] === 'Array' && Array.isArray(value)) {
    const array = schema as TArray;
    const kept = value.filter((element) => passes(array.items, element)).slice(0, array.maxItems);
    if (passes(schema, kept)) return kept;
  }
  return structuredClone(fallback);
}

export function repairSettings(loaded: unknown): Settings {
  const cleaned = Value.Clean(SettingsSchema, structuredClone(loaded));
  const filled = Value.Default(SettingsSchema, cleaned);
  return keepValid(SettingsSchema, filled, defaultSettings()) as Settings;
}
