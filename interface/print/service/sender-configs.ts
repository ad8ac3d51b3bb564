// The configuration each sender is built with, taken from a copy of the
// printing settings: which block and print type route to which sender, and the
// fallbacks of the font sizes and image settings.
import type { ImageSettings, PrintingSettings } from '../../core/settings-schema';
import { FLOW_TEXTS } from './texts';

type Printing = PrintingSettings;
type Advanced = Printing['receipt']['advanced'] | Printing['bluetooth']['advanced'];

/** The ticket renderer's settings as the senders are given them. */
export interface SenderImageConfig {
  dpi: number;
  widthMm: number;
  paddingLeftMm?: number;
  paddingRightMm?: number;
  paddingTopMm?: number;
  paddingBottomMm?: number;
  fonts: { breadcrumbSize: number; titleSize: number; checklistSize: number };
  forceBinaryColors: true;
  enforceMultipleOf8?: boolean;
  preventTrim?: boolean;
}

export interface DirectFontSizes {
  breadcrumbSize: number;
  titleSize: number;
  checklistSize: number;
}

export interface ReceiptDirectPrinterConfig {
  printerId: string;
  model: string;
  fontSizes: DirectFontSizes;
  advanced: Advanced;
}

export interface ReceiptImagePrinterConfig {
  printerId: string;
  model: string;
  imageConfig: SenderImageConfig;
  advanced: Advanced;
}

export interface LpImagePrinterConfig {
  printerId: string;
  preventTrim: boolean;
  imageConfig: SenderImageConfig;
}

export interface BluetoothDirectPrinterConfig {
  model: string;
  language: string;
  codepageMapping: string;
  fontSizes: DirectFontSizes;
  advanced: Advanced;
}

export interface BluetoothImagePrinterConfig {
  model: string;
  language: string;
  codepageMapping: string;
  imageConfig: SenderImageConfig;
  advanced: Advanced;
}

export interface MqttPrintConfig {
  brokerUrl: string;
  topic: string;
  qos: number;
  retain: boolean;
  jsonTemplate?: string;
  auth?: { username?: string; password?: string };
  imageConfig: SenderImageConfig;
}

/** The export settings: the whole `files` block. */
export type PdfExportConfig = Printing['files'];

export interface SenderConfigs {
  ReceiptDirectPrinter: ReceiptDirectPrinterConfig;
  ReceiptImagePrinter: ReceiptImagePrinterConfig;
  LpImagePrinter: LpImagePrinterConfig;
  BluetoothDirectPrinter: BluetoothDirectPrinterConfig;
  BluetoothImagePrinter: BluetoothImagePrinterConfig;
  MqttPrintService: MqttPrintConfig;
  PdfExportService: PdfExportConfig;
}

export type SenderName = keyof SenderConfigs;

type Block = Record<string, unknown>;

export const DIRECT_FALLBACK: DirectFontSizes = { breadcrumbSize: 1, titleSize: 3, checklistSize: 2 };
export const IMAGE_FONTS_FALLBACK: DirectFontSizes = { breadcrumbSize: 12, titleSize: 18, checklistSize: 14 };
const PADDINGS = ['paddingLeftMm', 'paddingRightMm', 'paddingTopMm', 'paddingBottomMm'] as const;

/** The three sizes as stored, each absent one from the fallback. */
export function sizes(stored: Partial<DirectFontSizes> | undefined, fallback: DirectFontSizes): DirectFontSizes {
  return {
    breadcrumbSize: stored?.breadcrumbSize ?? fallback.breadcrumbSize,
    titleSize: stored?.titleSize ?? fallback.titleSize,
    checklistSize: stored?.checklistSize ?? fallback.checklistSize,
  };
}

/** The direct font sizes as stored, else 1, 3 and 2. */
const directFonts = (block: Block): DirectFontSizes =>
  sizes((block.direct as { fonts?: Partial<DirectFontSizes> } | undefined)?.fonts, DIRECT_FALLBACK);

/** 203 dpi and 58 mm when absent or null; paddings as stored (absent stays absent); font sizes as stored, else 12, 18, 14. */
export function senderImageConfig(image: Partial<ImageSettings> | undefined): SenderImageConfig {
  const config: SenderImageConfig = {
    dpi: image?.dpi ?? 203,
    widthMm: image?.widthMm ?? 58,
    fonts: sizes(image?.fonts, IMAGE_FONTS_FALLBACK),
    forceBinaryColors: true,
  };
  for (const padding of PADDINGS) if (image?.[padding] != null) config[padding] = image[padding];
  return config;
}

const text = (value: unknown, fallback: string): string => (typeof value === 'string' && value !== '' ? value : fallback);

const bluetoothCommon = (b: Block) => ({
  model: b.model as string,
  language: text(b.language, 'esc-pos'),
  codepageMapping: text(b.codepageMapping, 'default'),
  advanced: b.advanced as Advanced,
});

interface Route {
  /** The print type the block must hold; absent when the mode has one sender. */
  printType?: 'direct' | 'image';
  sender: SenderName;
  config: (block: Block) => SenderConfigs[SenderName];
}

interface ModeRoutes {
  block: 'receipt' | 'mqtt' | 'files' | 'lp' | 'bluetooth';
  missingBlock: string;
  /** When no route's print type matches. */
  otherPrintType?: string;
  routes: readonly Route[];
}

const ROUTES: Readonly<Record<string, ModeRoutes>> = {
  receipt_printer: {
    block: 'receipt',
    missingBlock: FLOW_TEXTS.receiptMissing,
    otherPrintType: FLOW_TEXTS.receiptMissing,
    routes: [
      {
        printType: 'direct',
        sender: 'ReceiptDirectPrinter',
        config: (r): ReceiptDirectPrinterConfig => ({
          printerId: r.printerId as string,
          model: r.model as string,
          fontSizes: directFonts(r),
          advanced: r.advanced as Advanced,
        }),
      },
      {
        printType: 'image',
        sender: 'ReceiptImagePrinter',
        config: (r): ReceiptImagePrinterConfig => ({
          printerId: r.printerId as string,
          model: r.model as string,
          imageConfig: senderImageConfig(r.image as Partial<ImageSettings>),
          advanced: r.advanced as Advanced,
        }),
      },
    ],
  },
  mqtt: {
    block: 'mqtt',
    missingBlock: FLOW_TEXTS.mqttMissing,
    routes: [
      {
        sender: 'MqttPrintService',
        config: (m): MqttPrintConfig => {
          const config: MqttPrintConfig = {
            brokerUrl: m.brokerUrl as string,
            topic: m.topic as string,
            qos: m.qos as number,
            retain: m.retain as boolean,
            imageConfig: senderImageConfig(m.image as Partial<ImageSettings>),
          };
          if (m.jsonTemplate !== undefined) config.jsonTemplate = m.jsonTemplate as string;
          if (m.auth !== undefined) config.auth = m.auth as MqttPrintConfig['auth'];
          return config;
        },
      },
    ],
  },
  files: {
    block: 'files',
    missingBlock: FLOW_TEXTS.filesMissing,
    routes: [{ sender: 'PdfExportService', config: (f) => f as unknown as PdfExportConfig }],
  },
  lp_printer: {
    block: 'lp',
    missingBlock: FLOW_TEXTS.lpMissing,
    routes: [
      {
        sender: 'LpImagePrinter',
        config: (l): LpImagePrinterConfig => ({
          printerId: l.printerId as string,
          preventTrim: (l.preventTrim as boolean | undefined) ?? true,
          imageConfig: senderImageConfig(l.image as Partial<ImageSettings>),
        }),
      },
    ],
  },
  bluetooth_printer: {
    block: 'bluetooth',
    missingBlock: FLOW_TEXTS.bluetoothMissing,
    otherPrintType: FLOW_TEXTS.bluetoothPrintType,
    routes: [
      {
        printType: 'direct',
        sender: 'BluetoothDirectPrinter',
        config: (b): BluetoothDirectPrinterConfig => ({ ...bluetoothCommon(b), fontSizes: directFonts(b) }),
      },
      {
        printType: 'image',
        sender: 'BluetoothImagePrinter',
        config: (b): BluetoothImagePrinterConfig => ({
          ...bluetoothCommon(b),
          imageConfig: senderImageConfig(b.image as Partial<ImageSettings>),
        }),
      },
    ],
  },
};

export interface SenderChoice {
  sender: SenderName;
  config: SenderConfigs[SenderName];
}

/** The sender of the settings' mode and its configuration; throws the text of a record that does not fit. */
export function chooseSender(printing: Printing): SenderChoice {
  const mode = printing.mode as string;
  const table = Object.hasOwn(ROUTES, mode) ? ROUTES[mode] : undefined;
  if (table === undefined) throw new Error(FLOW_TEXTS.unknownPrintMode(mode));
  const block = (printing as unknown as Record<string, Block | undefined>)[table.block];
  if (block == null) throw new Error(table.missingBlock);
  const route = table.routes.find((candidate) => candidate.printType === undefined || candidate.printType === block.printType);
  if (route === undefined) throw new Error(table.otherPrintType ?? table.missingBlock);
  return { sender: route.sender, config: route.config(block) };
}
