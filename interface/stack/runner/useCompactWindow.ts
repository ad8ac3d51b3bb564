// The compact-window operations for the view that owns them; the moved-event
// subscription goes with the view.
import { useEffect, useMemo } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { COMPACT_SIZE, CompactWindow } from './compact-window';
import { hostWindow, type Size, type WindowPort } from './window-port';

export function useCompactWindow(size: Size = COMPACT_SIZE, port: WindowPort = hostWindow): CompactWindow {
  const { configuration } = useRootStore();
  const { width, height } = size;
  const compact = useMemo(() => new CompactWindow(port, configuration, { width, height }), [port, configuration, width, height]);
  useEffect(() => () => compact.dispose(), [compact]);
  return compact;
}
