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
    controller.surface = surface.current;
    return () => {
      controller.unmount();
      controller.surface = null;
    };
  }, [controller]);

  useLayoutEffect(() => controller.sync(text), [controller, text]);

  useEffect(
    () =>
      registerEditor(controller, () => {
        const ui = store.ui;
        return ui.editingItemId === itemId && ui.context === 'edition';
      }),
    [controller, store, itemId],
  );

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
      onInput={() => controller.input()}
      onFocus={() => controller.focus()}
      onBlur={() => controller.endEdit()}
      onKeyDown={(event) => {
        if (!controller.keyDown(event.nativeEvent)) return;
        event.preventDefault();
        event.stopPropagation();
      }}
      onPaste={(event) => {
        if (controller.paste(event.clipboardData.getData('text/plain'))) event.preventDefault();
      }}
    />
  );
});
