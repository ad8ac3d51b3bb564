// Every exact text of the ticket renderer.

export const TEXT = {
  noContext: 'Could not get 2d context',
  noFallbackContext: 'Could not create 2d context',
  fallbackLabel: 'Error generating image',
  itemFailed: (id: string | undefined) => `Failed to generate image for item ${id}:`,
  // Our own: settings the layout cannot use, and tickets past the drawing surface's limits.
  invalidResolution: (dpi: unknown) => `Cannot draw a ticket at a resolution of ${String(dpi)} dpi`,
  invalidWidth: (mm: unknown) => `Cannot draw a ticket ${String(mm)} mm wide`,
  invalidFontSize: (name: string, size: unknown) => `Cannot draw a ticket with a ${name} of ${String(size)} pixels`,
  encodingFailed: 'The page could not be encoded as JPEG',
  tooLarge: (width: number, height: number) =>
    `The ticket is too large to draw: ${width} × ${height} pixels`,
};
