// The breadcrumb switch and the timer of the stack dialog: its type and, by
// type, its minutes or its end time.
import { observer } from 'mobx-react-lite';
import { useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { SelectField } from '../../views/kit/SelectField';
import { SettingsRow } from '../../views/kit/SettingsRow';
import { ToggleSwitch } from '../../views/kit/ToggleSwitch';
import { systemTimeZone, type StackTimer } from '../store/configuration';
import { stackOf } from '../store/stack-of';
import { defaultTimer, untilTimeOptions } from '../store/timer-choices';
import { STACK_TEXTS as T } from '../texts';
import { MINUTE_ITEMS, TIMER_ITEMS, type TimerChoice } from './choices';

function MinutesRow({ label, description, minutes, onChange }: { label: string; description: string; minutes: number; onChange: (minutes: number) => void }) {
  return (
    <SettingsRow label={label} description={description}>
      <SelectField aria-label={label} items={MINUTE_ITEMS} value={String(minutes)} onChange={(value) => onChange(Number(value))} />
    </SettingsRow>
  );
}

export const StackTimerPanel = observer(function StackTimerPanel() {
  const stack = stackOf(useRootStore());
  const { includeBreadcrumb, timer } = stack.configuration;
  const [untilChoices, setUntilChoices] = useState(() => untilTimeOptions());
  const setTimer = (next: StackTimer) => stack.updateConfiguration({ timer: next });

  const chooseType = (type: TimerChoice) => {
    if (type === 'none') {
      stack.updateConfiguration({ timer: undefined });
      return;
    }
    const now = new Date();
    if (type === 'until') setUntilChoices(untilTimeOptions(now));
    setTimer(defaultTimer(type, now));
  };

  return (
    <div className="stack-options">
      <SettingsRow variant="switch" label={T.displayBreadcrumb} description={T.displayBreadcrumbDescription}>
        <ToggleSwitch aria-label={T.displayBreadcrumb} checked={includeBreadcrumb} onChange={(on) => stack.updateConfiguration({ includeBreadcrumb: on })} />
      </SettingsRow>
      <SettingsRow label={T.timerType} description={T.timerTypeDescription}>
        <SelectField<TimerChoice> aria-label={T.timerType} items={TIMER_ITEMS} value={timer?.type ?? 'none'} onChange={chooseType} />
      </SettingsRow>
      {timer?.type === 'duration' && (
        <MinutesRow label={T.durationRow} description={T.durationRowDescription} minutes={timer.minutes} onChange={(minutes) => setTimer({ ...timer, minutes })} />
      )}
      {timer?.type === 'until' && (
        <SettingsRow label={T.endTime} description={T.endTimeDescription}>
          <SelectField
            aria-label={T.endTime}
            items={untilChoices}
            value={timer.time}
            onChange={(time) => setTimer({ type: 'until', time, timezone: systemTimeZone() })}
          />
        </SettingsRow>
      )}
      {timer?.type === 'pomodoro' && (
        <>
          <MinutesRow
            label={T.workDuration}
            description={T.workDurationDescription}
            minutes={timer.workMinutes}
            onChange={(workMinutes) => setTimer({ ...timer, workMinutes })}
          />
          <MinutesRow
            label={T.breakDuration}
            description={T.breakDurationDescription}
            minutes={timer.breakMinutes}
            onChange={(breakMinutes) => setTimer({ ...timer, breakMinutes })}
          />
        </>
      )}
    </div>
  );
});
