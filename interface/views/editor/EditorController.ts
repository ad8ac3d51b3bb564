// The behaviour of one item's inline editor: when it takes part in editing,
// what it saves and when, the keys it handles, pastes, and the caret.
import { noteCaretMove, unlessCaretMoved } from '../../core/caret-moves';
import type { Command } from '../../core/command';
import type { EditorEvents } from '../../core/event-bus';
import { commandFor } from '../../input/commands';
import type { RootStore } from '../../core/root-store';
import { shownText } from '../../core/shown-text';
import { nextFrame } from '../../core/timings';
import { runViewCommand } from '../commands';
import { caretOffset, domMeasurer, hasCaretIn, setCaret } from './caret';
import { EDIT_TRIGGERS, EDITOR_SAVE_DELAY_MS, EDITOR_TEXTS, SAVE_SOURCES } from './constants';
import { normalizeTypedText, pasteRoom } from './editorText';
import type { EditorHandle } from './editorRegistry';
import {
  caretForArrowDown,
  caretForArrowUp,
  isOnFirstLine,
  isOnLastLine,
  landingFromAbove,
  landingFromBelow,
} from './visualLines';

type Source = (typeof SAVE_SOURCES)[keyof typeof SAVE_SOURCES];

/** Marks a surface that leaves the end of its text out (editor.css draws the mark). */
const LEFT_OUT_ATTRIBUTE = 'data-left-out';
/** The input types that put text in place of the selection or remove it. */
const TEXT_EDITS = /^(insert|delete)/;
/** Keys that move no caret on their own. */
const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock']);

export class EditorController implements EditorHandle {
  editing = false;
  /** The whole text: what the surface shows, normalised for typed input, then the part it leaves out. */
  text = '';
  lastSaved = '';
  surface: HTMLElement | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  /**
   * The end of a text too long to draw, which the surface leaves out (see
   * shownText); it follows whatever is typed before it, and goes with a
   * selection that holds all the surface shows.
   */
  private leftOut = '';
  /** The edit under way replaces a selection of all the surface shows. */
  private replacesAll = false;

  constructor(
    private readonly store: RootStore,
    readonly itemId: string,
  ) {}

  private get itemText(): string | undefined {
    return this.store.pool.getItemById(this.itemId)?.text;
  }

  private get isEditingContext(): boolean {
    return this.store.ui.context === 'edition';
  }

  /** Whether the store edits this item now. */
  get isEdited(): boolean {
    return this.store.ui.editingItemId === this.itemId && this.isEditingContext;
  }

  // Saving

  cancelPendingSave(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  /** Saves the value when it differs from the last save; the text counts as saved only if editing allows the save. */
  private save(value: string, source: Source): void {
    if (value !== this.lastSaved) this.commit(value, source);
  }

  private commit(value: string, source: Source): void {
    if (!this.isEditingContext) return;
    this.lastSaved = value;
    runViewCommand(this.store, 'ChangeTextCommand', { itemId: this.itemId, value }, 'ChangeTextWithKeyboard', source);
  }

  scheduleSave(value: string): void {
    this.cancelPendingSave();
    this.timer = setTimeout(() => {
      this.timer = null;
      this.save(value, SAVE_SOURCES.debounced);
    }, EDITOR_SAVE_DELAY_MS);
  }

  /** The text update for text not yet saved, handed to a command that runs first; null when nothing is pending. */
  pendingCommand(): Command<unknown> | null {
    if (this.text === this.lastSaved || !this.isEditingContext) return null;
    this.cancelPendingSave();
    this.lastSaved = this.text;
    const params = { itemId: this.itemId, value: this.text };
    // The command that asked (an undo) may take the item straight back to its former text, a
    // change no render sees: the surface follows the item once that command is done.
    queueMicrotask(() => {
      const itemText = this.itemText;
      if (itemText !== undefined) this.sync(itemText);
    });
    return commandFor('ChangeTextCommand', params, 'ChangeTextWithKeyboard', SAVE_SOURCES.flush) ?? null;
  }

  /** The row goes away: text not yet saved is saved in a step of its own. */
  unmount(): void {
    this.cancelPendingSave();
    const item = this.store.pool.getItemById(this.itemId);
    if (item === undefined || this.text === this.lastSaved || this.text === item.text) return;
    if (this.isEditingContext) {
      this.save(this.text, SAVE_SOURCES.unmount);
      return;
    }
    const text = this.text;
    this.lastSaved = text;
    this.store.transactions
      .transactionWhenIdle(() => item.updateText(text), 'ChangeTextWithKeyboard', 'transaction', SAVE_SOURCES.unmount)
      .catch((error: unknown) => console.error(error));
  }

  // Bus events

  /**
   * A start that arrives once the item is no longer the edited one (a restore after undo or an
   * indent lands a turn late, after an Escape) is dropped: the editor would take the keys that
   * follow while nothing is edited.
   */
  start({ trigger, caretPosition }: EditorEvents['startEditing']): void {
    const surface = this.surface;
    if (surface === null || !this.isEdited) return;
    this.editing = true;
    this.lastSaved = this.itemText ?? '';
    surface.focus();
    this.placeCaret(trigger, caretPosition);
  }

  end(): void {
    this.cancelPendingSave();
    this.endEdit();
  }

  endEdit(): void {
    if (this.surface === null) return;
    this.surface.ownerDocument.getSelection()?.removeAllRanges();
    this.save(this.text, SAVE_SOURCES.endEdit);
    this.editing = false;
  }

  saveBeforeUndoRedo(): void {
    this.cancelPendingSave();
    if (!this.editing || this.text === this.itemText) return;
    this.commit(this.text, SAVE_SOURCES.undoRedo);
  }

  caretOffset(): number {
    return this.surface === null ? 0 : caretOffset(this.surface);
  }

  setCaretOffset(position: number): void {
    const surface = this.surface;
    if (surface === null) return;
    this.trySetCaret(Math.min(position, (surface.textContent ?? '').length));
    noteCaretMove();
  }

  // Surface events

  focus(): void {
    const ui = this.store.ui;
    if (ui.editingItemId === this.itemId && ui.context === 'edition') this.editing = true;
  }

  input(): void {
    if (this.surface === null) return;
    if (this.replacesAll) this.dropLeftOut();
    this.text = normalizeTypedText(this.surface.textContent ?? '') + this.leftOut;
    this.scheduleSave(this.text);
  }

  /** A press on the surface: the engine puts the caret where it lands. */
  press(): void {
    noteCaretMove();
  }

  /** Before the engine changes the surface's text: a selection of all it shows stands for the whole text. */
  beforeInput(inputType: string): void {
    noteCaretMove();
    this.replacesAll = TEXT_EDITS.test(inputType) && this.surface !== null && this.selectsAllShown(this.surface);
  }

  /** The text to copy or cut, when the surface alone would copy less than the selection stands for; null otherwise. */
  copied(): string | null {
    const surface = this.surface;
    if (surface === null || !this.selectsAllShown(surface)) return null;
    return (surface.textContent ?? '') + this.leftOut;
  }

  /** Answers true when the cut was taken over: the whole text went to the clipboard and is removed. */
  cut(): boolean {
    const surface = this.surface;
    if (!this.editing || surface === null || !this.selectsAllShown(surface)) return false;
    this.dropLeftOut();
    surface.textContent = '';
    this.input();
    return true;
  }

  private selectsAllShown(surface: HTMLElement): boolean {
    if (this.leftOut === '' || !hasCaretIn(surface)) return false;
    const selected = surface.ownerDocument.getSelection()?.toString().length ?? 0;
    return caretOffset(surface) === 0 && selected > 0 && selected === (surface.textContent ?? '').length;
  }

  private dropLeftOut(): void {
    this.replacesAll = false;
    this.leftOut = '';
    this.surface?.removeAttribute(LEFT_OUT_ATTRIBUTE);
  }

  /** Answers true when the key was handled here and goes no further. */
  keyDown(event: Pick<KeyboardEvent, 'key' | 'shiftKey' | 'ctrlKey' | 'altKey' | 'metaKey' | 'isComposing'>): boolean {
    if (!MODIFIER_KEYS.has(event.key)) noteCaretMove();
    if (!this.editing || event.isComposing || this.surface === null) return false;
    const itemId = this.itemId;
    switch (event.key) {
      case 'Enter':
        if (event.shiftKey) return true;
        if (event.ctrlKey || event.altKey || event.metaKey) return false;
        this.cancelPendingSave();
        this.save(this.text, SAVE_SOURCES.enter);
        runViewCommand(this.store, 'CreateItemCommand', { afterItemId: itemId }, 'CreateItemFromEditWithKeyboard');
        return true;
      case 'Escape':
        runViewCommand(this.store, 'ExitEditCommand', undefined, 'ExitEditWithKeyboard');
        return true;
      case 'ArrowUp': {
        const measurer = domMeasurer(this.surface);
        const caret = this.caretOffset();
        if (!isOnFirstLine(measurer, caret)) return false;
        this.cancelPendingSave();
        this.save(this.text, SAVE_SOURCES.arrowUp);
        const caretPosition = caretForArrowUp(measurer, caret);
        runViewCommand(this.store, 'ChangeEditCaretUpCommand', { itemId, caretPosition }, 'ChangeEditCaretUpWithKeyboard');
        return true;
      }
      case 'ArrowDown': {
        const measurer = domMeasurer(this.surface);
        const caret = this.caretOffset();
        if (!isOnLastLine(measurer, caret)) return false;
        this.cancelPendingSave();
        this.save(this.text, SAVE_SOURCES.arrowDown);
        const caretPosition = caretForArrowDown(measurer, caret);
        runViewCommand(this.store, 'ChangeEditCaretDownCommand', { itemId, caretPosition }, 'ChangeEditCaretDownWithKeyboard');
        return true;
      }
      default:
        return false;
    }
  }

  /** Answers true when the paste was taken over. */
  paste(pasted: string): boolean {
    const surface = this.surface;
    if (!this.editing || surface === null) return false;
    noteCaretMove();
    this.cancelPendingSave();
    const doc = surface.ownerDocument;
    const shown = surface.textContent ?? '';
    const selection = doc.getSelection();
    const inside = hasCaretIn(surface) && selection !== null;
    const selected = inside ? selection.toString().length : 0;
    const replacesAll = this.selectsAllShown(surface);
    const room = pasteRoom(shown.length + (replacesAll ? 0 : this.leftOut.length), selected);
    if (room <= 0) return true;
    this.replacesAll = replacesAll;
    const piece = normalizeTypedText(pasted.slice(0, room));
    if (inside) {
      const start = caretOffset(surface);
      const end = start + selected;
      surface.textContent = shown.slice(0, start) + piece + shown.slice(end);
      this.trySetCaret(start + piece.length);
    } else {
      surface.textContent = piece + shown;
      surface.scrollTop = surface.scrollHeight;
      this.trySetCaret(piece.length);
    }
    this.input();
    return true;
  }

  /** The item's text changed: the surface follows, keeping the caret where it can. */
  sync(itemText: string): void {
    const surface = this.surface;
    this.text = itemText;
    this.lastSaved = itemText;
    if (surface === null || this.shows(surface.textContent ?? '', itemText)) return;
    const focused = surface.ownerDocument.activeElement === surface;
    const old = focused ? caretOffset(surface) : 0;
    const shown = shownText(itemText);
    this.leftOut = itemText.slice(shown.length);
    surface.textContent = shown;
    surface.toggleAttribute(LEFT_OUT_ATTRIBUTE, this.leftOut !== '');
    if (focused && old > 0) this.trySetCaret(Math.min(old, shown.length));
  }

  /** Whether the surface, with the part it leaves out, holds the text. */
  private shows(shown: string, itemText: string): boolean {
    const leftOut = this.leftOut;
    if (leftOut === '') return shown === itemText;
    return itemText.length === shown.length + leftOut.length && itemText.startsWith(shown) && itemText.endsWith(leftOut);
  }

  // Caret

  private trySetCaret(offset: number): void {
    const surface = this.surface;
    if (surface === null) return;
    try {
      setCaret(surface, offset);
    } catch (error) {
      console.warn(EDITOR_TEXTS.caretFailed, error);
      surface.focus();
    }
  }

  /**
   * Places the caret by the trigger at once, so that letters typed right after the start land
   * there, and again on the next frame, once the surface is drawn editable, unless the caret was
   * moved in between (typed letters, a key, a restore).
   */
  private placeCaret(trigger: string, position: number | undefined): void {
    const place = this.placement(trigger, position);
    if (place === null) return;
    place();
    noteCaretMove();
    nextFrame(unlessCaretMoved(place));
  }

  /** Where a start puts the caret, by its trigger; null where the focus or a click already put it. */
  private placement(trigger: string, position: number | undefined): (() => void) | null {
    const surface = this.surface;
    if (surface === null) return null;
    const length = () => (surface.textContent ?? '').length;
    switch (trigger) {
      case EDIT_TRIGGERS.enterSelected:
        // A start that resumes editing carries the caret it had.
        return () => this.trySetCaret(Math.min(position ?? length(), length()));
      case EDIT_TRIGGERS.doubleClick:
      case EDIT_TRIGGERS.enterNew:
        return () => this.trySetCaret(length());
      case EDIT_TRIGGERS.arrowUp:
        if (position === undefined) return null;
        return () => length() > 0 && this.trySetCaret(landingFromBelow(domMeasurer(surface), position));
      case EDIT_TRIGGERS.arrowDown:
        if (!position) return null;
        return () => length() > 0 && this.trySetCaret(landingFromAbove(domMeasurer(surface), position));
      default:
        return null;
    }
  }
}
