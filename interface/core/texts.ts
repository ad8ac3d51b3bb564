// Every exact text of the document core: errors, console records and the
// few of our own. Tests compare against these constants.

export const TEXT = {
  // Document model
  validationFailed: 'Validation failed: ',
  itemNotFound: (id: string) => `Item with id ${id} not found`,
  moveIntoOwnSubtree: (id: string, parentId: string) =>
    `Cannot move item ${id} into its own subtree (${parentId})`,
  orderKeyInvalid: (key: string) => `invalid order key: ${key}`,
  orderKeyBoundsNotAscending: (low: string, high: string) => `${low} >= ${high}`,
  orderKeyCount: (n: number) => `invalid number of order keys: ${n}`,

  // Document file
  documentNotJson: 'The document is not valid JSON: ',
  documentNotArray: 'The document is not a JSON array',
  documentInvalidElement: (index: number) => `The document holds an invalid item at index ${index}`,
  documentHoldsNoItem: 'The document holds no items',

  // Transactions and commands
  notInTransaction: 'Not in transaction',
  noCurrentTransaction: 'No current transaction',
  noOperationsToCommit: 'No operations to commit, trigger: ',
  transactionAlreadyOpen: 'A transaction is already open, trigger: ',
  transactionLog: 'transaction',
  asyncTransactionCommandFailed: "Erreur lors de l'exécution de la commande asynchrone en transaction:",
  commandFailed: 'Error during command execution:',
  pendingEditFailed: 'Failed to store the pending editor text:',

  // Saving
  saveNoCurrentFile: 'SaveCurrentFileCommand.execute: No current file set, skipping save.',
  saveFailed: (path: string, error: string) => `execute: failed to save file ${path}: ${error}`,

  // Interface state
  selectNotFound: (id: string) => `Item with id "${id}" not found`,
  selectParentMismatch: (expected: string, got: string, id: string) =>
    `All items must have the same parent_id. Expected "${expected}" but got "${got}" for item "${id}"`,

  // Settings
  configValidationFailed: 'Configuration validation failed:',
  cannotPersistCorrected: 'Cannot persist corrected config: store not initialized',
  failedPersistCorrectedFor: (key: string) => `Failed to persist corrected config for ${key}:`,
  correctedPersisted: (keys: string[]) => `✓ Configuration corrected and persisted for keys: ${keys.join(', ')}`,
  failedPersistCorrected: 'Failed to persist corrected configuration:',
  invalidValueFor: (key: string, messages: string[]) => `Invalid value for ${key}: ${messages.join(', ')}`,
  failedPersistConfig: (key: string) => `Failed to persist config ${key}:`,
  failedPersistPrinting: 'Failed to persist printing config:',
  secretLookupFailed: (key: string) => `Failed to read ${key} from the credential store:`,
  secretNotSaved: (key: string) => `The credential store could not keep ${key}; it is kept for this session only:`,

  // Printing settings check
  noReceiptPrinter: 'No printer selected. Please select a printer in settings.',
  noReceiptModel: 'No printer model selected. Please select a printer model in settings.',
  noMqttBroker: 'No MQTT broker URL configured. Please configure MQTT settings.',
  noMqttTopic: 'No MQTT topic configured. Please configure MQTT settings.',
  noOutputDirectory: 'No output directory selected. Please select an output directory in settings.',
  noCupsPrinter: 'No CUPS printer selected. Please select a printer in settings.',
  noBluetoothPrinter: 'No Bluetooth printer connected. Please scan and connect to a printer in settings.',
  invalidPrintingMode: 'Invalid printing mode selected.',
} as const;

/** The text of a thrown value: host errors arrive as plain strings. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
