// The tasks of the running remote stack as the service last sent them, with the share finished.
import { FontIcon } from '../../views/kit/FontIcon';
import { shownText } from '../../core/shown-text';
import { ItemCheckbox } from '../../views/row/ItemCheckbox';
import type { StackTask } from '../store/configuration';
import { STACK_TEXTS } from '../texts';

export function RemoteTaskList({ tasks }: { tasks: readonly StackTask[] }) {
  if (tasks.length === 0) {
    return (
      <div className="stack-remote-tasks stack-remote-tasks--empty">
        <FontIcon name="inbox" />
        <span>{STACK_TEXTS.noTasks}</span>
      </div>
    );
  }
  const finished = tasks.filter((task) => task.finished).length;
  return (
    <div className="stack-remote-tasks">
      <div className="stack-remote-tasks__header">
        <span>{STACK_TEXTS.progress}</span>
        <span className="stack-remote-tasks__count">{STACK_TEXTS.progressCount(finished, tasks.length)}</span>
      </div>
      <div className="stack-remote-tasks__bar">
        <div className="stack-remote-tasks__fill" style={{ width: `${(finished / tasks.length) * 100}%` }} />
      </div>
      <div className="stack-remote-tasks__rows">
        {tasks.map((task, index) => (
          <div key={index} className={task.finished ? 'stack-remote-task stack-remote-task--finished' : 'stack-remote-task'} data-id={task.id}>
            <ItemCheckbox checked={task.finished} size={18} strokeWidth={2} />
            <div className="stack-remote-task__texts">
              {task.breadcrumb !== undefined && task.breadcrumb.length > 0 && (
                <div className="stack-remote-task__breadcrumb">{shownText(task.breadcrumb.join(STACK_TEXTS.breadcrumbSeparator))}</div>
              )}
              <div className="stack-remote-task__text">{shownText(task.text)}</div>
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}
