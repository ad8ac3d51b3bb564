// Fixed texts of the interface kit.

export const CLOSE_LABEL = 'Close';
export const CONFIRM_TEXT = 'Confirm';
export const CANCEL_TEXT = 'Cancel';
export const SEARCH_PLACEHOLDER = 'Search...';
export const DECREMENT_TEXT = '−';
export const INCREMENT_TEXT = '+';
