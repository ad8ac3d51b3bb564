// Live synchronisation with a remote stack: follows its event stream, keeps
// the connection state, writes the finished marks of the tasks it had when it
// connected back into the document (others are skipped), and reopens the
// stream 60 s after each connection. A stream that does not connect in time,
// or that the browser gave up, is reopened later.
import type { RootStore } from '../../core/root-store';
import { syncFinishedMarks } from '../store/stack-store';
import { STACK_TEXTS } from '../texts';
import { CONNECT_TIMEOUT_MS, REOPEN_STREAM_MS, RETRY_STREAM_MS } from '../timings';
import type { RemoteConnectionState, RemoteStack } from './remote-stack';
import { openStackEvents, type StackEventHandlers, type StackEvents } from './stack-client';

export const IDLE_CONNECTION: RemoteConnectionState = { status: 'idle' };

export type OpenStackEvents = (stackId: string, handlers: StackEventHandlers) => StackEvents;

type Timer = ReturnType<typeof setTimeout>;

export interface RemoteStackSyncOptions {
  store: RootStore;
  stackId: string;
  /** Read at each update: whether finished marks are written to the document. */
  syncFinishedStatus: () => boolean;
  onState: (state: RemoteConnectionState) => void;
  open?: OpenStackEvents;
}

export class RemoteStackSync {
  state: RemoteConnectionState = IDLE_CONNECTION;
  private events: StackEvents | null = null;
  private knownIds: ReadonlySet<string> = new Set();
  private reopenTimer: Timer | null = null;
  private watchdog: Timer | null = null;
  private retryTimer: Timer | null = null;
  private readonly open: OpenStackEvents;

  constructor(private readonly options: RemoteStackSyncOptions) {
    this.open = options.open ?? openStackEvents;
  }

  /** Closes the current stream, then opens a new one. */
  connect(): void {
    this.closeStream();
    this.clear('retryTimer');
    this.clear('watchdog');
    this.setState({ status: 'connecting' });
    this.events = this.open(this.options.stackId, {
      onConnected: (stack) => this.connected(stack),
      onUpdate: (stack) => this.updated(stack),
      onError: (error) => this.fail(error),
    });
    this.armWatchdog();
  }

  disconnect(): void {
    this.closeStream();
    this.clear('reopenTimer');
    this.clear('watchdog');
    this.clear('retryTimer');
    this.knownIds = new Set();
    this.setState(IDLE_CONNECTION);
  }

  private connected(stack: RemoteStack): void {
    if (stack.id !== this.options.stackId) {
      this.fail(STACK_TEXTS.parseFailed('connected'));
      return;
    }
    this.knownIds = new Set(stack.data.tasks.map((task) => task.id));
    this.setState({ status: 'connected', stack });
  }

  private updated(stack: RemoteStack): void {
    if (stack.id !== this.options.stackId) {
      this.fail(STACK_TEXTS.parseFailed('update'));
      return;
    }
    this.setState({ status: 'connected', stack });
    if (!this.options.syncFinishedStatus()) return;
    // Only tasks the stack had when it connected reach the document; others are skipped.
    const known = stack.data.tasks.filter((task) => this.knownIds.has(task.id));
    void syncFinishedMarks(this.options.store, known);
  }

  /** An error: shown, and the stream reopened unless it connects again in time. */
  private fail(error: string): void {
    this.setState({ status: 'error', error });
    if (this.events?.isClosedByBrowser) this.giveUp();
    else this.armWatchdog();
  }

  private armWatchdog(): void {
    if (this.watchdog !== null) return;
    this.watchdog = setTimeout(() => {
      this.watchdog = null;
      if (this.state.status === 'connecting') this.setState({ status: 'error', error: STACK_TEXTS.connectionTimedOut });
      this.giveUp();
    }, CONNECT_TIMEOUT_MS);
  }

  private giveUp(): void {
    this.closeStream();
    this.clear('watchdog');
    if (this.retryTimer !== null) return;
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      this.connect();
    }, RETRY_STREAM_MS);
  }

  private setState(next: RemoteConnectionState): void {
    const was = this.state.status;
    this.state = next;
    if (next.status === 'connected') {
      this.clear('watchdog');
      if (was !== 'connected') {
        this.clear('reopenTimer');
        this.reopenTimer = setTimeout(() => {
          this.reopenTimer = null;
          this.connect();
        }, REOPEN_STREAM_MS);
      }
    } else if (next.status !== was) {
      this.clear('reopenTimer');
    }
    this.options.onState(next);
  }

  private closeStream(): void {
    this.events?.close();
    this.events = null;
  }

  private clear(name: 'reopenTimer' | 'watchdog' | 'retryTimer'): void {
    const timer = this[name];
    if (timer !== null) clearTimeout(timer);
    this[name] = null;
  }
}
