// Number input between "−" and "+" buttons that step within the bounds. An absent value shows
// 0 and a cleared field reports 0. A typed value is clamped to the bounds, unless
// `allowOutOfRange` lets the caller judge it.

import { NumberField as BaseNumberField } from '@base-ui/react/number-field';
import { DECREMENT_TEXT, INCREMENT_TEXT } from './texts';
import './controls.css';

export interface NumberFieldProps {
  value: number | null | undefined;
  onChange: (value: number) => void;
  min?: number;
  max?: number;
  step?: number;
  placeholder?: string;
  title?: string;
  disabled?: boolean;
  /** Typed values are reported as they stand, outside the bounds too; steps still clamp. */
  allowOutOfRange?: boolean;
}

export function NumberField({ value, onChange, min, max, step = 1, placeholder, title, disabled, allowOutOfRange }: NumberFieldProps) {
  return (
    <BaseNumberField.Root
      className="kit-number-field"
      value={value ?? 0}
      onValueChange={(next) => onChange(next ?? 0)}
      min={min}
      max={max}
      step={step}
      disabled={disabled}
      allowOutOfRange={allowOutOfRange}
    >
      <BaseNumberField.Group className="kit-number-field__group">
        <BaseNumberField.Decrement className="kit-number-field__button">{DECREMENT_TEXT}</BaseNumberField.Decrement>
        <BaseNumberField.Input className="kit-number-field__input" placeholder={placeholder} title={title} />
        <BaseNumberField.Increment className="kit-number-field__button">{INCREMENT_TEXT}</BaseNumberField.Increment>
      </BaseNumberField.Group>
    </BaseNumberField.Root>
  );
}
