// What the shell shows for a local stack: the compact runner while the stack
// runs in the compact window, nothing while the window is being given back,
// else the main layout. The window turns compact when a local stack starts;
// if it cannot, the stack stops and the failure is shown.
import { useCallback, useEffect, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { toast } from '../../views/kit/toast';
import { stackOf } from '../store/stack-of';
import { STACK_TEXTS } from '../texts';
import { COMPACT_SIZE } from './compact-window';
import { useCompactWindow } from './useCompactWindow';

export type LocalStackView = 'main' | 'runner' | 'closing';

export function useLocalStackWindow(): { view: LocalStackView; closeRunner: () => Promise<void> } {
  const store = useRootStore();
  const stack = stackOf(store);
  const compact = useCompactWindow(COMPACT_SIZE);
  const [closing, setClosing] = useState(false);
  const running = stack.localStack.isRunning;
  const isCompact = compact.isCompactMode;

  useEffect(() => {
    if (!running || isCompact || closing) return;
    void compact.enterCompactMode().then((entered) => {
      if (entered || !stack.localStack.isRunning) return;
      stack.stopLocalStack();
      toast({ title: `${STACK_TEXTS.enterFailed} ${compact.lastError}`, type: 'error' });
    });
  }, [running, isCompact, closing, compact, stack]);

  const closeRunner = useCallback(async () => {
    setClosing(true);
    await compact.exitCompactMode();
    stack.stopLocalStack();
    setClosing(false);
  }, [compact, stack]);

  const view: LocalStackView = closing ? 'closing' : running && isCompact ? 'runner' : 'main';
  return { view, closeRunner };
}
