// Delays and durations of the shell, the columns and the rows.

/** After a header menu closes, the focus is dropped this much later. */
export const MENU_FOCUS_DROP_MS = 50;

/** The strip slides and the floating bar moves over this long. */
export const SLIDE_MS = 300;

/** A progress ring moves to a new value over this long. */
export const RING_ANIMATION_MS = 500;

/** The create button's pulse beats (2 s each) this many times after the last input, then rests. */
export const CREATE_PULSE_BEATS = 3;

/** Display frames the columns wait at most for a newly selected row to be laid out before scrolling to it. */
export const SELECTION_REVEAL_FRAMES = 10;

/** Each step of filling a long column aims to take about this long, so frames go on between steps. */
export const FILL_STEP_MS = 8;
