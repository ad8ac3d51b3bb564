// Select of typed values. The button shows the label of the item equal to `value` (same type
// and value), or the value itself as text; choosing reports the item's value unchanged and an
// empty choice is ignored. The items may come in groups, each under its heading.

import { Select } from '@base-ui/react/select';
import { FontIcon } from './FontIcon';
import { POPUP_GAP_PX } from './timings';
import './controls.css';

export interface SelectItem<V> {
  value: V;
  label: string;
  description?: string | readonly string[];
}

export interface SelectGroup<V> {
  label: string;
  items: readonly SelectItem<V>[];
}

export interface SelectFieldProps<V> {
  items?: readonly SelectItem<V>[];
  /** Shown in place of `items`, each group under its heading. */
  groups?: readonly SelectGroup<V>[];
  value: V;
  onChange: (value: V) => void;
  disabled?: boolean;
  'aria-label'?: string;
}

/** What the closed select shows for a value. */
export function selectLabel<V>(items: readonly SelectItem<V>[], value: V): string {
  return items.find((item) => Object.is(item.value, value))?.label ?? String(value ?? '');
}

const isEmpty = (value: unknown) => value === null || value === undefined || value === '';

function Option<V>({ item }: { item: SelectItem<V> }) {
  return (
    <Select.Item value={item.value} label={item.label} className="kit-select-item">
      <span className="kit-select-item__check">
        <Select.ItemIndicator>
          <FontIcon name="check" fixedWidth />
        </Select.ItemIndicator>
      </span>
      <span className="kit-select-item__text">
        <Select.ItemText className="kit-select-item__label">{item.label}</Select.ItemText>
        {descriptionLines(item.description).map((line, i) => (
          <span key={i} className="kit-select-item__description">
            {line}
          </span>
        ))}
      </span>
    </Select.Item>
  );
}

export function SelectField<V>({ items = [], groups, value, onChange, disabled, 'aria-label': ariaLabel }: SelectFieldProps<V>) {
  const all = groups === undefined ? items : groups.flatMap((group) => group.items);
  return (
    <Select.Root<V>
      value={value}
      onValueChange={(next) => {
        if (!isEmpty(next)) onChange(next as V);
      }}
      isItemEqualToValue={(a, b) => Object.is(a, b)}
      disabled={disabled}
    >
      <Select.Trigger className="kit-select" aria-label={ariaLabel}>
        <span className="kit-select__value">{selectLabel(all, value)}</span>
        <Select.Icon className="kit-select__chevron">
          <FontIcon name="sort" fixedWidth />
        </Select.Icon>
      </Select.Trigger>
      <Select.Portal>
        <Select.Positioner className="kit-select-positioner" sideOffset={POPUP_GAP_PX} alignItemWithTrigger={false}>
          <Select.ScrollUpArrow className="kit-select__scroll kit-select__scroll--up">
            <FontIcon name="angles-up" />
          </Select.ScrollUpArrow>
          <Select.Popup className="kit-select-list popup">
            {groups === undefined
              ? items.map((item, index) => <Option key={index} item={item} />)
              : groups.map((group) => (
                  <Select.Group key={group.label} className="kit-select-group">
                    <Select.GroupLabel className="kit-select-group__label">{group.label}</Select.GroupLabel>
                    {group.items.map((item, index) => (
                      <Option key={index} item={item} />
                    ))}
                  </Select.Group>
                ))}
          </Select.Popup>
          <Select.ScrollDownArrow className="kit-select__scroll kit-select__scroll--down">
            <FontIcon name="angles-down" />
          </Select.ScrollDownArrow>
        </Select.Positioner>
      </Select.Portal>
    </Select.Root>
  );
}

function descriptionLines(description: string | readonly string[] | undefined): readonly string[] {
  if (description === undefined) return [];
  return typeof description === 'string' ? [description] : description;
}
