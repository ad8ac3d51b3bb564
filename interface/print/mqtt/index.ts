export {
  TEMPLATE_PLACEHOLDERS,
  base64OfDataUrl,
  buildMessageFromTemplate,
  getDefaultTemplate,
  numberText,
  paperSizeOf,
  templateValues,
  type PaperSize,
  type TemplateValues,
} from './message-template';
