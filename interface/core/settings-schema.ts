// Every user setting: key, type, allowed values or range, default and
// description, as data for the schema validator.
import { Type, type Static, type TLiteral, type TLiteralValue, type TSchema, type TUnion } from '@sinclair/typebox';
import { Value } from '@sinclair/typebox/value';

type Literals<T extends readonly TLiteralValue[]> = { -readonly [K in keyof T]: TLiteral<T[K]> };

interface Annotations {
  default: unknown;
  description?: string;
}

/** Exactly one of the listed literal values. */
function OneOf<const T extends readonly TLiteralValue[]>(values: T, annotations: Annotations): TUnion<Literals<T>> {
  return Type.Union(values.map((value) => Type.Literal(value)), annotations) as unknown as TUnion<Literals<T>>;
}

function Num(minimum: number, maximum: number, annotations: Annotations) {
  return Type.Number({ minimum, maximum, ...annotations });
}

/** A record whose own default is empty, filled member by member. */
function Block<T extends Parameters<typeof Type.Object>[0]>(properties: T, description?: string) {
  return Type.Object(properties, description === undefined ? { default: {} } : { default: {}, description });
}

export const PRINTING_MODES = ['receipt_printer', 'bluetooth_printer', 'mqtt', 'files', 'lp_printer'] as const;
export type PrintingMode = (typeof PRINTING_MODES)[number];

/** The two `newline` settings are escape texts, not control characters. */
export const NEWLINE_CRLF = '\\r\\n';
export const NEWLINE_LF = '\\n';

export const DEFAULT_MQTT_TEMPLATE = [
  '{',
  '  "data_type": "png",',
  '  "data_base64": "${image_base64}",',
  '  "paper_type": 0,',
  '  "paper_width_mm": ${paper_width_mm},',
  '  "paper_height_mm": ${paper_height_mm},',
  '  "cut_paper": 1',
  '}',
].join('\n');

function ImageSettings(horizontalPadding: number) {
  return Block({
    dpi: Num(72, 600, { default: 203 }),
    widthMm: Num(20, 200, { default: 58 }),
    paddingLeftMm: Num(0, 20, { default: horizontalPadding }),
    paddingRightMm: Num(0, 20, { default: horizontalPadding }),
    paddingTopMm: Num(0, 20, { default: 2 }),
    paddingBottomMm: Num(0, 20, { default: 2 }),
    fonts: Block({
      breadcrumbSize: Num(8, 24, { default: 12 }),
      titleSize: Num(12, 36, { default: 18 }),
      checklistSize: Num(10, 28, { default: 14 }),
    }),
  });
}

const STEPS = [1, 2, 3] as const;

const DirectSettings = Block({
  fonts: Block({
    breadcrumbSize: OneOf(STEPS, { default: 1 }),
    titleSize: OneOf(STEPS, { default: 3 }),
    checklistSize: OneOf(STEPS, { default: 2 }),
  }),
});

const advancedCommon = {
  columns: Num(32, 80, { default: 48, description: 'Number of characters per line (depends on paper width)' }),
  feedBeforeCut: Num(0, 20, { default: 4, description: 'Number of lines to feed before cutting' }),
  newline: OneOf([NEWLINE_CRLF, NEWLINE_LF], { default: NEWLINE_LF, description: 'Newline character sequence' }),
  imageMode: OneOf(['column', 'raster'], { default: 'column', description: 'Image encoding mode for ESC/POS' }),
};

const enabled = Type.Boolean({ default: false, description: 'Enable advanced printer settings' });

const ReceiptAdvanced = Block({
  enabled,
  language: OneOf(['esc-pos', 'star-prnt', 'star-line'], { default: 'esc-pos', description: 'Printer command language' }),
  ...advancedCommon,
});

const BluetoothAdvanced = Block({ enabled, ...advancedCommon });

const printType = OneOf(['direct', 'image'], { default: 'direct', description: 'Printing type' });

const PrintingSettings = Block({
  mode: OneOf(PRINTING_MODES, { default: 'files', description: 'Printing mode' }),
  files: Block({
    outputDirectory: Type.String({ default: '', description: 'Directory path for generated PDFs' }),
    openAfterExport: Type.Boolean({ default: true, description: 'Open the generated PDF after export' }),
    pageFormat: OneOf(['A4', 'Letter', 'Legal'], { default: 'A4', description: 'PDF page format' }),
    tasksPerPage: OneOf(['2x2', '2x4', '2x8'], { default: '2x4', description: 'Tasks per page grid' }),
    image: ImageSettings(1.5),
  }),
  receipt: Block({
    printerId: Type.String({ default: '', description: 'Receipt printer name' }),
    model: Type.String({ default: '', description: 'Receipt printer model ID' }),
    printType,
    direct: DirectSettings,
    image: ImageSettings(4),
    advanced: ReceiptAdvanced,
  }),
  mqtt: Block({
    brokerUrl: Type.String({ default: '', description: 'MQTT broker URL' }),
    topic: Type.String({ default: '', description: 'MQTT topic' }),
    qos: OneOf([0, 1, 2], { default: 0, description: 'Quality of service' }),
    retain: Type.Boolean({ default: false, description: 'Retain flag' }),
    auth: Type.Optional(
      Type.Object(
        { username: Type.String({ default: '' }), password: Type.String({ default: '' }) },
        { additionalProperties: false },
      ),
    ),
    jsonTemplate: Type.String({
      default: DEFAULT_MQTT_TEMPLATE,
      description:
        'JSON template for MQTT message. Variables: ${image_base64}, ${paper_width_mm}, ${paper_height_mm}, ${timestamp}',
    }),
    image: ImageSettings(4),
  }),
  lp: Block({
    printerId: Type.String({ default: '', description: 'CUPS printer name' }),
    preventTrim: Type.Boolean({ default: true, description: 'Add a black line at bottom to ensure CUPS respects padding' }),
    image: ImageSettings(4),
  }),
  bluetooth: Block({
    deviceId: Type.String({ default: '', description: 'Last connected Bluetooth device ID' }),
    deviceName: Type.String({ default: '', description: 'Last connected Bluetooth device name' }),
    language: Type.String({ default: 'esc-pos', description: 'Printer language (esc-pos or star-line)' }),
    codepageMapping: Type.String({ default: 'default', description: 'Codepage mapping for the printer' }),
    model: Type.String({ default: '', description: 'Printer model ID for encoding' }),
    printType,
    direct: DirectSettings,
    image: ImageSettings(4),
    advanced: BluetoothAdvanced,
  }),
});

export const SettingsSchema = Type.Object({
  printBreadcrumb: Type.Boolean({ default: true, description: 'Whether to print breadcrumb navigation' }),
  printFinishedTasks: Type.Boolean({ default: false, description: 'Whether to include finished/completed tasks in print' }),
  printMarkAsFinished: Type.Boolean({ default: false, description: 'Whether to automatically mark printed tasks as finished' }),
  printOption: OneOf(['individual', 'individual_recursive', 'folder_or_task', 'folder_or_task_recursive'], {
    default: 'individual',
    description: 'Print option configuration',
  }),
  recentFiles: Type.Array(Type.String(), { maxItems: 10, default: [], description: 'List of recent files (max 10 items)' }),
  userAcceptedErrorReporting: Type.Boolean({ default: false, description: 'Whether user accepted error reporting' }),
  updateChannel: OneOf(['stable', 'beta'], { default: 'stable', description: 'Update channel preference' }),
  showHelp: Type.Boolean({ default: true, description: 'Whether to show help dialogs' }),
  helpPopupVisible: Type.Boolean({ default: true, description: 'Whether the help popup panel is visible' }),
  helpActivePanel: OneOf(['help', 'shortcuts'], {
    default: 'help',
    description: 'Active panel in the help popup (help or shortcuts)',
  }),
  stackMode: OneOf(['local', 'remote'], { default: 'local', description: 'Stack mode preference (local or remote)' }),
  hidePrintButtons: Type.Boolean({ default: false, description: 'Hide print buttons in column headers' }),
  hideColumnHeaders: Type.Boolean({ default: false, description: 'Hide column headers in the interface' }),
  hideConnectors: Type.Boolean({ default: false, description: 'Hide hierarchy connectors between items' }),
  hideFloatingActionMenu: Type.Boolean({ default: false, description: 'Hide the floating action menu' }),
  hideCreateItemButton: Type.Boolean({ default: false, description: "Hide the 'Create a new item' button in columns" }),
  progressionMode: OneOf(['by_level', 'by_task_count'], {
    default: 'by_level',
    description: 'Progression calculation mode: by level or by total task count',
  }),
  compactWindowPosition: Type.Optional(
    Type.Object(
      {
        x: Type.Number({ description: 'X position of compact window' }),
        y: Type.Number({ description: 'Y position of compact window' }),
      },
      {
        description:
          'Saved position of the compact window (stack runner). Null means use default center-top position.',
      },
    ),
  ),
  printing: PrintingSettings,
});

export type Settings = Static<typeof SettingsSchema>;
export type SettingKey = keyof Settings & string;
/** The top-level settings that hold a boolean. */
export type BooleanSettingKey = { [K in SettingKey]-?: Settings[K] extends boolean ? K : never }[SettingKey];
export type PrintingSettings = Settings['printing'];
export type ImageSettings = PrintingSettings['files']['image'];
export type ImageFonts = ImageSettings['fonts'];

/** Every top-level key, in schema order. */
export const SETTING_KEYS = Object.keys(SettingsSchema.properties) as SettingKey[];

/** The complete default configuration. */
export function defaultSettings(): Settings {
  return Value.Default(SettingsSchema, {}) as Settings;
}

export interface SettingsError {
  path: string;
  message: string;
}

export function settingsErrors(schema: TSchema, value: unknown): SettingsError[] {
  return [...Value.Errors(schema, value)].map(({ path, message }) => ({ path, message }));
}
