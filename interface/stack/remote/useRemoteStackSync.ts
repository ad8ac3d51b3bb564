// The synchronisation of the dialog's remote stack: connected while a stack id
// is given, disconnected when it goes or the dialog does.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import type { RemoteConnectionState } from './remote-stack';
import { IDLE_CONNECTION, RemoteStackSync } from './remote-stack-sync';

export interface RemoteStackSyncHandle {
  connectionState: RemoteConnectionState;
  connect(): void;
  disconnect(): void;
}

export function useRemoteStackSync({ stackId, syncFinishedStatus }: { stackId?: string; syncFinishedStatus: boolean }): RemoteStackSyncHandle {
  const store = useRootStore();
  const [connectionState, setConnectionState] = useState<RemoteConnectionState>(IDLE_CONNECTION);
  const syncing = useRef(syncFinishedStatus);
  syncing.current = syncFinishedStatus;
  const sync = useMemo(
    () =>
      stackId === undefined
        ? null
        : new RemoteStackSync({ store, stackId, syncFinishedStatus: () => syncing.current, onState: setConnectionState }),
    [store, stackId],
  );
  useEffect(() => {
    if (sync === null) {
      setConnectionState(IDLE_CONNECTION);
      return undefined;
    }
    sync.connect();
    return () => sync.disconnect();
  }, [sync]);
  return useMemo(
    () => ({
      connectionState,
      connect: () => sync?.connect(),
      disconnect: () => sync?.disconnect(),
    }),
    [connectionState, sync],
  );
}
