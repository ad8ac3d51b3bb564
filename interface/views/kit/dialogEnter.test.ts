import { afterEach, describe, expect, it } from 'vitest';
import { dialogEnter } from './dialogEnter';

afterEach(() => {
  document.body.innerHTML = '';
});

const FORM = `<div role="dialog" tabindex="-1">
  <button class="close">x</button>
  <span role="switch" tabindex="0"></span>
  <button role="combobox">Mode</button>
  <button role="switch">On</button>
  <input />
  <textarea></textarea>
  <a href="#">Help</a>
</div>
<div role="listbox"><div role="option" tabindex="-1">Remote</div></div>`;

function press(selector: string, init: KeyboardEventInit = {}) {
  document.body.innerHTML = FORM;
  const target = document.querySelector(selector)!;
  let meaning: ReturnType<typeof dialogEnter> | undefined;
  target.addEventListener('keydown', (event) => (meaning = dialogEnter(event as KeyboardEvent)));
  target.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, ...init }));
  return meaning;
}

describe('Enter in a dialog with an action of its own', () => {
  it.each([
    ['the dialog itself', '[role=dialog]', {}, 'action'],
    ['a switch', 'span[role=switch]', {}, 'action'],
    ['a switch drawn as a button', 'button[role=switch]', {}, 'action'],
    ['a closed select', '[role=combobox]', {}, 'action'],
    ['a text field', 'input', {}, 'action'],
    ['a push button', '.close', {}, 'control'],
    ['a link', 'a', {}, 'control'],
    ['a text area', 'textarea', {}, 'control'],
    ['an entry of an open list', '[role=option]', {}, 'control'],
    ['a composing input method', 'input', { isComposing: true }, 'control'],
    ['a push button, with Shift', '.close', { shiftKey: true }, 'nothing'],
    ['the dialog, with Control', '[role=dialog]', { ctrlKey: true }, 'nothing'],
    ['an entry of an open list, with Alt', '[role=option]', { altKey: true }, 'control'],
    ['another key', '[role=dialog]', { key: 'Escape' }, null],
  ] as const)('on %s', (_, selector, init, meaning) => {
    expect(press(selector, init)).toBe(meaning);
  });
});
