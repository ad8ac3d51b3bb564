// The interface's single in-process event emitter. Handlers run synchronously,
// in the order they subscribed.
import mitt from 'mitt';

export type EditorEvents = {
  startEditing: { itemId: string; trigger: string; caretPosition?: number };
  endEditing: { itemId: string };
  getCaretPosition: { itemId: string; callback: (position: number) => void };
  setCaretPosition: { itemId: string; position: number };
  saveBeforeUndoRedo: { itemId: string | null };
  /** A save of the open document failed; `error` is the host's text. */
  saveFailed: { filePath: string; error: string };
  /** A save found the file changed by another program: its version was kept as `keptCopy`. */
  keptOtherVersion: { filePath: string; keptCopy: string };
};

type EventName = keyof EditorEvents;

export class EventBus {
  private readonly emitter = mitt<EditorEvents>();

  emit<E extends EventName>(event: E, payload: EditorEvents[E]): void {
    this.emitter.emit(event, payload);
  }

  /** Subscribes; the returned function unsubscribes. */
  on<E extends EventName>(event: E, handler: (payload: EditorEvents[E]) => void): () => void {
    this.emitter.on(event, handler);
    return () => this.emitter.off(event, handler);
  }
}

export const eventBus = new EventBus();
