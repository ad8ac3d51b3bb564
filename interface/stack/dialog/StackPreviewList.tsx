// The tasks a launch would include: breadcrumb above text, finished ones struck
// through with a check; a note when nothing matches or the limit is reached.
import { FontIcon } from '../../views/kit/FontIcon';
import { shownText } from '../../core/shown-text';
import { MAX_STACK_TASKS, type StackTask } from '../store/configuration';
import { STACK_TEXTS } from '../texts';

export function StackPreviewList({ tasks }: { tasks: readonly StackTask[] }) {
  return (
    <div className="stack-preview">
      <div className="stack-preview__box">
        {tasks.length === 0 ? (
          <div className="stack-preview__empty">
            <FontIcon name="filter-circle-xmark" />
            <span>{STACK_TEXTS.noTasksMatch}</span>
          </div>
        ) : (
          tasks.map((task, index) => (
            <div key={index} className="stack-preview__row" data-id={task.id}>
              {task.breadcrumb !== undefined && task.breadcrumb.length > 0 && (
                <div className="stack-preview__breadcrumb">{shownText(task.breadcrumb.join(STACK_TEXTS.breadcrumbSeparator))}</div>
              )}
              <div className="stack-preview__line">
                <span className={task.finished ? 'stack-preview__text stack-preview__text--finished' : 'stack-preview__text'}>{shownText(task.text)}</span>
                {task.finished && <FontIcon name="check" className="stack-preview__check" />}
              </div>
            </div>
          ))
        )}
      </div>
      {tasks.length >= MAX_STACK_TASKS && <p className="stack-preview__limit">{STACK_TEXTS.limited(MAX_STACK_TASKS)}</p>}
    </div>
  );
}
