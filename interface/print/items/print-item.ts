// One ticket: the record every renderer and sender of the printing layer takes.

export interface PrintItem {
  /** The document item the ticket stands for; absent on the settings panels' sample ticket. */
  id?: string;
  /** The item's text exactly as stored (may be empty). */
  title: string;
  /** A folder ticket's leaf children's texts in child order; empty on a task ticket. */
  checklist: string[];
  /** The ancestors' texts, outermost first; empty when off or directly under root. */
  breadcrumb: string[];
}
