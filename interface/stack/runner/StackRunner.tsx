// The compact strip of a running local stack: the current task with its
// breadcrumb, the buttons to go back and forth, to mark it and to close, a
// task progress line on top and a timer line below; a break view during
// pomodoro breaks and "All Done!" at the end. The strip outside its buttons
// drags the window.
import { observer } from 'mobx-react-lite';
import { useEffect, useState, type MouseEvent } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { shownText } from '../../core/shown-text';
import { FontIcon } from '../../views/kit/FontIcon';
import { stackOf } from '../store/stack-of';
import { STACK_TEXTS } from '../texts';
import { RUNNER_START_MS } from '../timings';
import { useStackTimer } from './useStackTimer';
import { hostWindow, type WindowPort } from './window-port';
import './runner.css';

export interface StackRunnerProps {
  onClose: () => void;
  windowPort?: WindowPort;
}

function useStarting(): boolean {
  const [starting, setStarting] = useState(true);
  useEffect(() => {
    const end = setTimeout(() => setStarting(false), RUNNER_START_MS);
    return () => clearTimeout(end);
  }, []);
  return starting;
}

/** A primary press outside the buttons moves the window. */
function dragHandler(port: WindowPort) {
  return (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    if (event.target instanceof Element && event.target.closest('button') !== null) return;
    port.startDragging().catch((error: unknown) => console.warn(error));
  };
}

function RoundButton({ kind, icon, label, disabled, onClick }: { kind: string; icon: string; label: string; disabled?: boolean; onClick: () => void }) {
  return (
    <button type="button" className={`local-stack-runner__btn local-stack-runner__btn--${kind}`} aria-label={label} disabled={disabled} onClick={onClick}>
      <FontIcon name={icon} fixedWidth />
    </button>
  );
}

function ProgressLine({ edge, kind, percent }: { edge: 'top' | 'bottom'; kind: 'task' | 'timer'; percent: number }) {
  return (
    <div className={`local-stack-runner__progress-bar local-stack-runner__progress-bar--${edge}`}>
      <div className={`local-stack-runner__progress-fill local-stack-runner__progress-fill--${kind}`} style={{ width: `${percent}%` }} />
    </div>
  );
}

export const StackRunner = observer(function StackRunner({ onClose, windowPort = hostWindow }: StackRunnerProps) {
  const stack = stackOf(useRootStore());
  const { localStack, configuration, currentTask, isAllDone } = stack;
  const timer = configuration.timer;
  const starting = useStarting();
  const { progressPercent, isBreak } = useStackTimer(timer, localStack.timerStartTime, isAllDone);
  const onMouseDown = dragHandler(windowPort);
  const close = <RoundButton kind="close" icon="xmark" label={STACK_TEXTS.closeRunner} onClick={onClose} />;
  const classes = (...modifiers: (string | false)[]) =>
    ['local-stack-runner', starting && 'local-stack-runner--starting', ...modifiers.filter(Boolean).map((m) => `local-stack-runner--${m}`)].filter(Boolean).join(' ');

  if (isBreak) {
    return (
      <div className={classes('break')} data-drag-region onMouseDown={onMouseDown}>
        <div className="local-stack-runner__break-text">
          <FontIcon name="mug-hot" fixedWidth />
          <span>{STACK_TEXTS.breakText}</span>
        </div>
        <div className="local-stack-runner__actions">{close}</div>
        <ProgressLine edge="bottom" kind="timer" percent={progressPercent} />
      </div>
    );
  }
  if (isAllDone) {
    return (
      <div className={classes('done')} data-drag-region onMouseDown={onMouseDown}>
        <div className="local-stack-runner__spacer" />
        <div className="local-stack-runner__done-text">
          <span>{STACK_TEXTS.allDoneIcon}</span>
          <span>{STACK_TEXTS.allDone}</span>
        </div>
        <div className="local-stack-runner__actions local-stack-runner__actions--done">{close}</div>
      </div>
    );
  }
  const index = localStack.currentIndex;
  const breadcrumb = currentTask?.breadcrumb ?? [];
  const finished = currentTask?.finished === true;
  return (
    <div className={classes()} data-drag-region onMouseDown={onMouseDown}>
      <ProgressLine edge="top" kind="task" percent={stack.taskProgressPercent} />
      <div className="local-stack-runner__task">
        {breadcrumb.length > 0 && <div className="local-stack-runner__breadcrumb">{shownText(breadcrumb.join(STACK_TEXTS.breadcrumbSeparator))}</div>}
        <div className={finished ? 'local-stack-runner__text local-stack-runner__text--finished' : 'local-stack-runner__text'}>
          {currentTask === undefined ? STACK_TEXTS.noTask : shownText(currentTask.text)}
        </div>
      </div>
      <div className="local-stack-runner__actions">
        <RoundButton kind="nav" icon="angle-left" label={STACK_TEXTS.previousTask} disabled={index <= 0} onClick={() => stack.setCurrentIndex(index - 1)} />
        <RoundButton
          kind="nav"
          icon="angle-right"
          label={STACK_TEXTS.nextTask}
          disabled={index >= stack.totalTasks - 1}
          onClick={() => stack.setCurrentIndex(index + 1)}
        />
        {currentTask !== undefined && finished ? (
          <RoundButton kind="complete" icon="xmark" label={STACK_TEXTS.markIncomplete} onClick={() => void stack.markTaskIncomplete(currentTask.id)} />
        ) : (
          <RoundButton
            kind="complete"
            icon="check"
            label={STACK_TEXTS.markComplete}
            disabled={currentTask === undefined}
            onClick={() => currentTask !== undefined && void stack.markTaskComplete(currentTask.id)}
          />
        )}
        {close}
      </div>
      {timer !== undefined && <ProgressLine edge="bottom" kind="timer" percent={progressPercent} />}
    </div>
  );
});
