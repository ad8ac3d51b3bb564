// Types of the fake remote stack service, for the interface's tests.
export interface FakeStackRequest {
  method: string;
  path: string;
  at: number;
  body?: unknown;
  contentType?: string;
  id?: string | null;
  open?: boolean;
  closedAt?: number;
}

export interface FakeStackMode {
  startStatus?: number;
  body?: string;
  delayMs?: number;
  badJson?: boolean;
  missingId?: boolean;
  silentStream?: boolean;
}

export interface FakeStackServer {
  url: string;
  requests: FakeStackRequest[];
  stack(id: string): { id: string; data: { tasks: unknown[] } } | undefined;
  starts(): unknown[];
  streamsOf(id: string): FakeStackRequest[];
  setMode(mode: FakeStackMode): void;
  update(id: string, finished: Record<string, boolean>, options?: { encoding?: 'plain' | 'double' }): void;
  raw(id: string, event: string, data: string | null): void;
  drop(id: string): void;
  until<T>(check: () => T, options?: { timeout?: number; what?: string }): Promise<T>;
  close(): Promise<void>;
}

export function startFakeStackServer(options?: { idPrefix?: string }): Promise<FakeStackServer>;
