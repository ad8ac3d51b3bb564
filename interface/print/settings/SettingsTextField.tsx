// A single-line text field of the printing panels: no spell checking,
// completion, correction or capitals; reports the whole text on every edit.

export interface SettingsTextFieldProps {
  value: string | undefined;
  onChange?: (value: string) => void;
  placeholder?: string;
  title?: string;
  type?: 'text' | 'password';
  disabled?: boolean;
  readOnly?: boolean;
}

export function SettingsTextField({ value, onChange, placeholder, title, type = 'text', disabled, readOnly }: SettingsTextFieldProps) {
  return (
    <input
      className="print-settings__text-field"
      type={type}
      value={value ?? ''}
      onChange={(event) => onChange?.(event.currentTarget.value)}
      placeholder={placeholder}
      title={title}
      aria-label={title}
      disabled={disabled}
      readOnly={readOnly}
      spellCheck={false}
      autoComplete="off"
      autoCorrect="off"
      autoCapitalize="off"
    />
  );
}
