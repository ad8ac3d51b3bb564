// One ticket of a print: a document item with its checklist and breadcrumb.

export interface PrintItem {
  /** The document item the ticket stands for; absent on the settings panels' sample ticket. */
  id?: string;
  /** The item's text as stored (may be empty). */
  title: string;
  /** Folder ticket: the texts of the folder's leaf children, in child order; task ticket: empty. */
  checklist: string[];
  /** The texts of the item's ancestors, outermost first; empty when breadcrumbs are off. */
  breadcrumb: string[];
}
