// A running remote stack: the QR code and link of its viewer page, the state
// of the connection, and the note that closing ends the synchronisation.
import { FontIcon } from '../../views/kit/FontIcon';
import { openUrl } from '../../views/kit/openUrl';
import { stackViewerUrl } from '../remote/addresses';
import type { RemoteConnectionState } from '../remote/remote-stack';
import { STACK_TEXTS } from '../texts';
import { QrCode } from './QrCode';

function ConnectionLine({ state }: { state: RemoteConnectionState }) {
  switch (state.status) {
    case 'idle':
      return null;
    case 'connecting':
      return (
        <div className="stack-connection stack-connection--connecting">
          <span className="stack-connection__dot" />
          <span>{STACK_TEXTS.connecting}</span>
        </div>
      );
    case 'connected':
      return (
        <div className="stack-connection stack-connection--connected">
          <span className="stack-connection__dot" />
          <span>{STACK_TEXTS.connected}</span>
        </div>
      );
    case 'error':
      return (
        <div className="stack-connection stack-connection--error" role="alert">
          <span className="stack-connection__dot" />
          <span className="stack-connection__error">{state.error}</span>
        </div>
      );
  }
}

export function RemoteStackPanel({ stackId, connectionState }: { stackId: string; connectionState: RemoteConnectionState }) {
  const url = stackViewerUrl(stackId);
  const open = () => openUrl(url).catch((error: unknown) => console.error(STACK_TEXTS.urlFailed, error));
  return (
    <div className="stack-remote">
      <div className="stack-remote__card">
        <QrCode value={url} />
      </div>
      <ConnectionLine state={connectionState} />
      <button type="button" className="stack-remote__link" onClick={() => void open()}>
        {url}
      </button>
      <div className="stack-remote__note">
        <FontIcon name="triangle-exclamation" />
        <span>{STACK_TEXTS.closeWarning}</span>
      </div>
    </div>
  );
}
