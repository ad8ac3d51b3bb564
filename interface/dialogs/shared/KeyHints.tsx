// The key hints of a list dialog's footer: a key cap and what it does, side by side.
import { Kbd } from '../../views/kit/Kbd';
import '../dialogs.css';

export function KeyHints({ hints }: { hints: readonly (readonly [key: string, label: string])[] }) {
  return (
    <div className="dialog-key-hints">
      {hints.map(([key, label]) => (
        <span key={label} className="dialog-key-hint">
          <Kbd>{key}</Kbd>
          <span>{label}</span>
        </span>
      ))}
    </div>
  );
}
