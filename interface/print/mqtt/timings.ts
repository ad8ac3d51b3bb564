// Timing constants of the MQTT sender.

/** The pause between the messages of one print, in milliseconds. */
export const MESSAGE_DELAY_MS = 100;
