// Every exact text of the Bluetooth senders and the Bluetooth printer panel.

export const BLUETOOTH_TEXTS = {
  // The senders
  directFailed: 'Failed to print directly to Bluetooth receipt printer:',
  directPrefix: 'Bluetooth direct printing failed: ',
  imageFailed: 'Failed to print images to Bluetooth receipt printer:',
  imagePrefix: 'Bluetooth image printing failed: ',

  // The panel
  printer: 'Bluetooth Printer',
  printerDescription: 'Connect to a Bluetooth Low Energy receipt printer',
  connectedTo: 'Connected to ',
  disconnect: 'Disconnect',
  lastConnected: (name: string) => `Last connected: ${name} (disconnected)`,
  noPrinter: 'No printer connected',
  scan: 'Scan for printers',
  scanning: 'Scanning...',
  copy: 'Copy',
  copied: 'Copied!',
  copyNote: 'You can copy this error or take a screenshot to share with support.',
  found: (count: number) => `Found ${count} printer(s):`,
  dBm: ' dBm',
  unknownSignal: 'Unknown signal',
  connect: 'Connect',
  connecting: 'Connecting...',
  macInfo: [
    'Make sure Bluetooth is enabled and that Quorvane has permission to use Bluetooth. Go to',
    'System Settings → Privacy & Security → Bluetooth',
    'and ensure Quorvane is listed and enabled.',
  ],

  // Errors and console lines
  scanFailed: 'Scan failed',
  connectionFailed: 'Connection failed',
  disconnectionFailed: 'Disconnection failed',
  noneFound: 'No Bluetooth printers found. Make sure your printer is turned on and in pairing mode.',
  noneFoundDetails: (time: string) =>
    ['[Bluetooth Scan]', `Time: ${time}`, 'Result: No printers found', 'Tip: Ensure the printer is powered on and in discoverable mode.'].join('\n'),
  errorDetails: (operation: string, time: string, error: string) =>
    ['[Bluetooth Error]', `Operation: ${operation}`, `Time: ${time}`, `Error: ${error}`].join('\n'),
  printerDetails: (name: string, id: string, language: string) =>
    [`Printer Name: ${name}`, `Printer ID: ${id}`, `Language: ${language}`].join('\n'),
  statusFailed: 'Failed to get Bluetooth connection status:',
  scanFailedConsole: 'Bluetooth scan failed:',
  connectFailedConsole: 'Bluetooth connection failed:',
  disconnectFailedConsole: 'Bluetooth disconnection failed:',
  copyFailed: 'Failed to copy error to clipboard:',
} as const;
