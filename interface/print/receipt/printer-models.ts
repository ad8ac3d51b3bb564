// The printer models the settings offer, by brand; every value is a model id of
// the receipt-printer command encoder.

export const PRINTER_BRANDS = [
  'Bixolon',
  'Citizen',
  'Epson',
  'Fujitsu',
  'HP',
  'Metapace',
  'Star',
  'Xprinter',
  'Youku',
  'Generic',
] as const;

export type PrinterBrand = (typeof PRINTER_BRANDS)[number];

export interface PrinterModel {
  brand: PrinterBrand;
  label: string;
  value: string;
}

const model = (brand: PrinterBrand, label: string, value: string): PrinterModel => ({ brand, label, value });

export const PRINTER_MODELS: readonly PrinterModel[] = [
  model('Bixolon', 'Bixolon SRP-350', 'bixolon-srp350'),
  model('Bixolon', 'Bixolon SRP-350III', 'bixolon-srp350iii'),
  model('Citizen', 'Citizen CT-S310II', 'citizen-ct-s310ii'),
  model('Epson', 'Epson TM-m30II', 'epson-tm-m30ii'),
  model('Epson', 'Epson TM-m30III', 'epson-tm-m30iii'),
  model('Epson', 'Epson TM-P20II', 'epson-tm-p20ii'),
  model('Epson', 'Epson TM-T20II', 'epson-tm-t20ii'),
  model('Epson', 'Epson TM-T20III', 'epson-tm-t20iii'),
  model('Epson', 'Epson TM-T20IV', 'epson-tm-t20iv'),
  model('Epson', 'Epson TM-T70', 'epson-tm-t70'),
  model('Epson', 'Epson TM-T70II', 'epson-tm-t70ii'),
  model('Epson', 'Epson TM-T88II', 'epson-tm-t88ii'),
  model('Epson', 'Epson TM-T88III', 'epson-tm-t88iii'),
  model('Epson', 'Epson TM-T88IV', 'epson-tm-t88iv'),
  model('Epson', 'Epson TM-T88V', 'epson-tm-t88v'),
  model('Epson', 'Epson TM-T88VI', 'epson-tm-t88vi'),
  model('Epson', 'Epson TM-T88VII', 'epson-tm-t88vii'),
  model('Fujitsu', 'Fujitsu FP-1000', 'fujitsu-fp1000'),
  model('Generic', 'MPT-II', 'mpt-ii'),
  model('Generic', 'POS-5890', 'pos-5890'),
  model('Generic', 'POS-8360', 'pos-8360'),
  model('HP', 'HP A779', 'hp-a779'),
  model('Metapace', 'Metapace T-1', 'metapace-t1'),
  model('Star', 'Star mC-Print2', 'star-mc-print2'),
  model('Star', 'Star mPOP', 'star-mpop'),
  model('Star', 'Star SM-L200', 'star-sm-l200'),
  model('Star', 'Star TSP100III', 'star-tsp100iii'),
  model('Star', 'Star TSP100IV', 'star-tsp100iv'),
  model('Star', 'Star TSP650', 'star-tsp650'),
  model('Star', 'Star TSP650II', 'star-tsp650ii'),
  model('Xprinter', 'Xprinter XP-N160II', 'xprinter-xp-n160ii'),
  model('Xprinter', 'Xprinter XP-T80Q', 'xprinter-xp-t80q'),
  model('Youku', 'Youku 58T', 'youku-58t'),
];

export interface PrinterModelGroup {
  brand: PrinterBrand;
  models: readonly PrinterModel[];
}

/** The models by brand: brands in locale order of their labels, none without models, models in list order. */
export function printerModelGroups(models: readonly PrinterModel[] = PRINTER_MODELS): PrinterModelGroup[] {
  return [...PRINTER_BRANDS]
    .sort((a, b) => a.localeCompare(b))
    .map((brand) => ({ brand, models: models.filter((entry) => entry.brand === brand) }))
    .filter((group) => group.models.length > 0);
}
