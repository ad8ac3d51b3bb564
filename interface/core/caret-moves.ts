// Keeps deferred caret steps from undoing what came after them. The user's keys,
// presses and edits in an editor, and every caret placement, count as a move of
// the caret; a step planned before a move is dropped when its time comes, so it
// never puts the caret back behind letters typed meanwhile.

let moves = 0;

/** A point in the caret's history, taken when a deferred step is planned. */
export type CaretMark = number;

/** Records that the caret was moved, by the user or by a placement. */
export function noteCaretMove(): void {
  moves += 1;
}

export function caretMark(): CaretMark {
  return moves;
}

/** The step, to run later: it does nothing when the caret moved after the mark (by default, after this call). */
export function unlessCaretMoved(step: () => void, since: CaretMark = moves): () => void {
  return () => {
    if (moves === since) step();
  };
}
