// Keeps document changes from overlapping: work runs one turn at a time, in
// arrival order, and work that returns a promise keeps the turn until it
// settles. Work that arrives while the queue is idle runs at once.
import { TEXT } from './texts';

type Work = () => unknown;

function isPromise(value: unknown): value is Promise<unknown> {
  return typeof (value as Promise<unknown> | null)?.then === 'function';
}

export class TurnQueue {
  private readonly waiting: Work[] = [];
  private held = false;

  get isIdle(): boolean {
    return !this.held && this.waiting.length === 0;
  }

  /** Runs the work now when idle (its exception reaches the caller), else after the work before it. */
  run(work: Work): void {
    if (!this.isIdle) {
      this.waiting.push(work);
      return;
    }
    const result = work();
    if (isPromise(result)) this.hold(result);
  }

  /** Runs the work in its turn and gives its result. */
  whenIdle<T>(work: () => T | Promise<T>): Promise<T> {
    return new Promise<T>((resolve, reject) => {
      this.run(() => {
        let result: T | Promise<T>;
        try {
          result = work();
        } catch (error) {
          reject(error);
          return;
        }
        if (!isPromise(result)) {
          resolve(result);
          return;
        }
        return result.then(resolve, reject);
      });
    });
  }

  private hold(promise: Promise<unknown>): void {
    this.held = true;
    const release = () => {
      this.held = false;
      this.drain();
    };
    promise.then(release, release);
  }

  private drain(): void {
    while (!this.held && this.waiting.length > 0) {
      const work = this.waiting.shift()!;
      try {
        const result = work();
        if (isPromise(result)) this.hold(result);
      } catch (error) {
        console.error(TEXT.commandFailed, error);
      }
    }
  }
}
