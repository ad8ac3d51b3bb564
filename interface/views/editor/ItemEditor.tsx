// The text of a row: a plain-text surface that becomes editable, in every row,
// while the interface is in the editing context.
import { observer } from 'mobx-react-lite';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { EDITOR_TEXTS } from './constants';
import { EditorController } from './EditorController';
import { registerEditor } from './editorRegistry';
import './editor.css';

export interface ItemEditorProps {
  itemId: string;
  text: string;
}

export const ItemEditor = observer(function ItemEditor({ itemId, text }: ItemEditorProps) {
  const store = useRootStore();
  const surface = useRef<HTMLDivElement>(null);
  const [controller] = useState(() => new EditorController(store, itemId));
  const editable = store.ui.context === 'edition';

  useLayoutEffect(() => {
    const element = surface.current;
    controller.surface = element;
    if (element === null) return;
    // Listened to on the surface itself: the engine's input events on a plain-text editable
    // surface do not all reach the view library's own handlers.
    const onInput = () => controller.input();
    const onFocus = () => controller.focus();
    const onBlur = () => controller.endEdit();
    const onKeyDown = (event: KeyboardEvent) => {
      if (!controller.keyDown(event)) return;
      event.preventDefault();
      event.stopPropagation();
    };
    const onPaste = (event: ClipboardEvent) => {
      if (controller.paste(event.clipboardData?.getData('text/plain') ?? '')) event.preventDefault();
    };
    const onBeforeInput = (event: InputEvent) => controller.beforeInput(event.inputType);
    const onMouseDown = () => controller.press();
    // A text too long to draw copies whole when all that is shown is selected.
    const onCopy = (event: ClipboardEvent) => {
      const copied = controller.copied();
      if (copied === null || event.clipboardData === null) return;
      if (event.type === 'cut' && !controller.cut()) return;
      event.clipboardData.setData('text/plain', copied);
      event.preventDefault();
    };
    element.addEventListener('input', onInput);
    element.addEventListener('beforeinput', onBeforeInput);
    element.addEventListener('mousedown', onMouseDown);
    element.addEventListener('copy', onCopy);
    element.addEventListener('cut', onCopy);
    element.addEventListener('focus', onFocus);
    element.addEventListener('blur', onBlur);
    element.addEventListener('keydown', onKeyDown);
    element.addEventListener('paste', onPaste);
    return () => {
      element.removeEventListener('input', onInput);
      element.removeEventListener('beforeinput', onBeforeInput);
      element.removeEventListener('mousedown', onMouseDown);
      element.removeEventListener('copy', onCopy);
      element.removeEventListener('cut', onCopy);
      element.removeEventListener('focus', onFocus);
      element.removeEventListener('blur', onBlur);
      element.removeEventListener('keydown', onKeyDown);
      element.removeEventListener('paste', onPaste);
      controller.unmount();
      controller.surface = null;
    };
  }, [controller]);

  useLayoutEffect(() => controller.sync(text), [controller, text]);

  useEffect(() => store.commands.addPendingEditSource(() => controller.pendingCommand()), [store, controller]);

  useEffect(() => registerEditor(controller), [controller]);

  return (
    <div
      ref={surface}
      className="editor"
      contentEditable={editable ? 'plaintext-only' : false}
      suppressContentEditableWarning
      role="textbox"
      aria-label={EDITOR_TEXTS.label}
      tabIndex={0}
      spellCheck={false}
      autoCorrect="off"
      autoCapitalize="off"
      dir="auto"
    />
  );
});
