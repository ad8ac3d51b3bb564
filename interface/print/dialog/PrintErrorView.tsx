// A failed or refused print: the message, the actions, and the details to copy.
import { useEffect, useRef, useState } from 'react';
import { writeClipboardText } from '../../views/clipboard/clipboard';
import { Button } from '../../views/kit/Button';
import { FontIcon } from '../../views/kit/FontIcon';
import type { PrintError } from '../service/print-error';
import { DIALOG_TEXTS } from './texts';
import { COPIED_MS } from './timings';

export interface PrintErrorViewProps {
  error: PrintError;
  onRetry?: () => void;
  onDismiss?: () => void;
}

export function PrintErrorView({ error, onRetry, onDismiss }: PrintErrorViewProps) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  // Taken each time the view is drawn.
  const details = DIALOG_TEXTS.details(error.code, new Date().toISOString(), error.message);

  const copy = () => {
    writeClipboardText(details).then(
      () => {
        setCopied(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), COPIED_MS);
      },
      (failure: unknown) => console.error(DIALOG_TEXTS.copyFailed, failure),
    );
  };

  return (
    <div className="print-error">
      <FontIcon name="triangle-exclamation" className="print-error__icon" />
      <h3 className="print-error__heading">{DIALOG_TEXTS.printFailed}</h3>
      <div className="print-error__actions">
        {onDismiss && (
          <Button variant="secondary" onClick={onDismiss}>
            {DIALOG_TEXTS.dismiss}
          </Button>
        )}
        {onRetry && (
          <Button variant="primary" icon="rotate" onClick={onRetry}>
            {DIALOG_TEXTS.tryAgain}
          </Button>
        )}
      </div>
      <p className="print-error__message">{error.message}</p>
      <div className="print-error__details">
        <div className="print-error__details-header">
          <span>{DIALOG_TEXTS.errorDetails}</span>
          <Button size="compact" icon={copied ? 'check' : 'copy'} onClick={copy}>
            {copied ? DIALOG_TEXTS.copied : DIALOG_TEXTS.copy}
          </Button>
        </div>
        <pre className="print-error__details-text mono">{details}</pre>
      </div>
    </div>
  );
}
