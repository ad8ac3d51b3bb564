// The question put to the user when the open document cannot be written but
// is about to be given up: write again, discard the changes, or keep it open.
import { action, makeObservable, observable } from 'mobx';

export type UnsavedAnswer = 'write' | 'discard' | 'keep';

export interface UnsavedAsk {
  /** The document's path. */
  path: string;
  /** The host's text of the save that failed. */
  error: string;
}

export class UnsavedQuestion {
  /** What is being asked; null while nothing is. */
  asked: UnsavedAsk | null = null;
  /** Counts the questions asked, so that each is answered on its own. */
  serial = 0;
  private answered: Promise<UnsavedAnswer> | null = null;
  private settle: ((answer: UnsavedAnswer) => void) | null = null;

  constructor() {
    makeObservable<UnsavedQuestion, 'open'>(this, { asked: observable.ref, open: action, answer: action });
  }

  /** Asks, or joins the question already open: one answer serves every asker. */
  ask(question: UnsavedAsk): Promise<UnsavedAnswer> {
    if (this.answered !== null) return this.answered;
    this.answered = new Promise<UnsavedAnswer>((resolve) => (this.settle = resolve));
    this.open(question);
    return this.answered;
  }

  answer(answer: UnsavedAnswer): void {
    const settle = this.settle;
    if (settle === null) return;
    this.asked = null;
    this.answered = null;
    this.settle = null;
    settle(answer);
  }

  private open(question: UnsavedAsk): void {
    this.serial++;
    this.asked = question;
  }
}
