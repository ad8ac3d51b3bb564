// The one store of the interface. Members are built in this order; a
// constructor may read only the members built before it.
import { Columns } from './columns';
import { CommandManager } from './command-manager';
import { ConfigurationStore } from './configuration-store';
import { FileState } from './file-state';
import { Pool } from './pool';
import { TransactionManager } from './transaction-manager';
import { UiState } from './ui-state';

/** What the core reads of the stack store. */
export interface StackState {
  localStack: { isRunning: boolean };
}

export interface RootStoreOptions {
  /** Builds the stack store, last, once the settings store exists. */
  createStack?: (store: RootStore) => StackState;
}

/** Until the stack store is plugged in, no local stack ever runs. */
const idleStack = (): StackState => ({ localStack: { isRunning: false } });

export class RootStore {
  readonly pool: Pool;
  readonly columns: Columns;
  readonly ui: UiState;
  readonly commands: CommandManager;
  readonly transactions: TransactionManager;
  readonly file: FileState;
  readonly configuration: ConfigurationStore;
  readonly stack: StackState;

  constructor(options: RootStoreOptions = {}) {
    this.pool = new Pool(this);
    this.columns = new Columns(this);
    this.ui = new UiState(this);
    this.commands = new CommandManager(this);
    this.transactions = new TransactionManager(this);
    this.file = new FileState(this);
    this.configuration = new ConfigurationStore(this);
    this.stack = (options.createStack ?? idleStack)(this);
  }
}
