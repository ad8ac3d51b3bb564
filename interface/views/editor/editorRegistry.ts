// Routes the editor events of the bus to the one editor of the named item, and
// keeps a start request for an editor whose row is not mounted yet.
import { eventBus, type EditorEvents } from '../../core/event-bus';

type StartRequest = EditorEvents['startEditing'];

export interface EditorHandle {
  readonly itemId: string;
  start(request: StartRequest): void;
  end(): void;
  saveBeforeUndoRedo(): void;
  caretOffset(): number;
  setCaretOffset(position: number): void;
}

const editors = new Map<string, EditorHandle>();
let waitingStart: StartRequest | null = null;
let subscribed = false;

function subscribe(): void {
  if (subscribed) return;
  subscribed = true;
  eventBus.on('startEditing', (request) => {
    const editor = editors.get(request.itemId);
    waitingStart = editor === undefined ? request : null;
    editor?.start(request);
  });
  eventBus.on('endEditing', ({ itemId }) => {
    if (waitingStart?.itemId === itemId) waitingStart = null;
    editors.get(itemId)?.end();
  });
  eventBus.on('saveBeforeUndoRedo', ({ itemId }) => {
    if (itemId !== null) editors.get(itemId)?.saveBeforeUndoRedo();
  });
  eventBus.on('getCaretPosition', ({ itemId, callback }) => {
    const editor = editors.get(itemId);
    if (editor !== undefined) callback(editor.caretOffset());
  });
  eventBus.on('setCaretPosition', ({ itemId, position }) => editors.get(itemId)?.setCaretOffset(position));
}

/**
 * Registers a mounted editor; a start request that arrived before it is handed over (the editor
 * drops a start for an item no longer edited).
 */
export function registerEditor(editor: EditorHandle): () => void {
  subscribe();
  editors.set(editor.itemId, editor);
  const waiting = waitingStart;
  if (waiting !== null && waiting.itemId === editor.itemId) {
    waitingStart = null;
    editor.start(waiting);
  }
  return () => {
    if (editors.get(editor.itemId) === editor) editors.delete(editor.itemId);
  };
}

