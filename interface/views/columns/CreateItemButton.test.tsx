import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RootStoreProvider } from '../../core/root-store-context';
import { record, storeWith } from '../../core/testing/fixtures';
import { CreateItemButton } from './CreateItemButton';

vi.mock('../../core/host', () => import('../../core/testing/fake-host'));

afterEach(cleanup);

function show(records: unknown[]) {
  render(
    <RootStoreProvider store={storeWith(records)}>
      <CreateItemButton label="Create a new item" icon="plus" onClick={() => undefined} />
    </RootStoreProvider>,
  );
  return screen.getByRole('button');
}

describe('the create button', () => {
  it('pulses in an empty document, rests when its beats end, and pulses again on the next input', () => {
    const button = show([]);
    expect(button.className).toContain('create-item-button--pulse');
    fireEvent.animationEnd(button);
    expect(button.className).not.toContain('create-item-button--pulse');
    expect(button.className).toContain('create-item-button--accent');
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' })));
    expect(button.className).toContain('create-item-button--pulse');
  });

  it('neither pulses nor takes the accent once the document has items', () => {
    const button = show([record('a')]);
    expect(button.className).toBe('create-item-button');
  });
});
