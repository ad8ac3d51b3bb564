import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NumberField } from './NumberField';
import { SelectField, selectLabel, type SelectItem } from './SelectField';
import { ToggleSwitch } from './ToggleSwitch';

vi.mock('../../core/host', () => ({ hostPlatform: () => 'linux', invoke: vi.fn() }));

afterEach(cleanup);

describe('ToggleSwitch', () => {
  it.each([false, true])('checked=%s reports the opposite state when clicked', (checked) => {
    const onChange = vi.fn();
    render(<ToggleSwitch checked={checked} onChange={onChange} aria-label="Switch" />);
    fireEvent.click(screen.getByRole('switch'));
    expect(onChange).toHaveBeenCalledExactlyOnceWith(!checked);
  });
});

const SIZES: SelectItem<number>[] = [
  { value: 1, label: 'Small' },
  { value: 2, label: 'Medium', description: ['Two lines', 'of help'] },
  { value: 3, label: 'Large', description: 'Biggest' },
];

describe('SelectField', () => {
  it.each([
    // value, shown
    [2, 'Medium'],
    ['2', '2'],
    ['zzz', 'zzz'],
    [null, ''],
  ])('value %j shows %j', (value, shown) => {
    expect(selectLabel(SIZES as SelectItem<unknown>[], value)).toBe(shown);
  });

  const choose = async (label: RegExp) => {
    await act(async () => fireEvent.click(screen.getByRole('combobox')));
    const option = screen.getByRole('option', { name: label });
    await act(async () => {
      fireEvent.pointerDown(option, { pointerType: 'mouse' });
      fireEvent.click(option);
    });
  };

  it('shows the chosen label and lists descriptions line by line', async () => {
    render(<SelectField items={SIZES} value={1} onChange={() => {}} />);
    expect(screen.getByRole('combobox').textContent).toContain('Small');
    await act(async () => fireEvent.click(screen.getByRole('combobox')));
    expect(screen.getByText('Two lines')).toBeTruthy();
    expect(screen.getByText('of help')).toBeTruthy();
  });

  it.each([
    [/Large/, [[3]]],
    [/Nothing/, []],
  ])('choosing %s reports %j', async (label, calls) => {
    const onChange = vi.fn();
    render(<SelectField<number | string> items={[...SIZES, { value: '', label: 'Nothing' }]} value={1} onChange={onChange} />);
    await choose(label);
    expect(onChange.mock.calls).toEqual(calls);
  });
});

describe('NumberField', () => {
  const input = () => screen.getByRole('textbox') as HTMLInputElement;

  it('shows 0 for an absent value and says what it is', () => {
    render(<NumberField value={undefined} onChange={() => {}} />);
    expect(input().value).toBe('0');
    expect(input().getAttribute('aria-roledescription')).toBe('Number field');
  });

  it('steps within the bounds', () => {
    const onChange = vi.fn();
    const { rerender } = render(<NumberField value={9} onChange={onChange} min={1} max={10} step={2} />);
    fireEvent.click(screen.getByRole('button', { name: /increase/i }));
    expect(onChange).toHaveBeenLastCalledWith(10);
    rerender(<NumberField value={2} onChange={onChange} min={1} max={10} step={2} />);
    fireEvent.click(screen.getByRole('button', { name: /decrease/i }));
    expect(onChange).toHaveBeenLastCalledWith(1);
  });

  it('reports 0 when the field is cleared', () => {
    const onChange = vi.fn();
    render(<NumberField value={42} onChange={onChange} />);
    fireEvent.change(input(), { target: { value: '' } });
    fireEvent.blur(input());
    expect(onChange).toHaveBeenLastCalledWith(0);
  });
});
