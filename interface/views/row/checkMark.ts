// The check mark shared by the checkbox and the progress ring.

/** The mark's polyline for a drawing of side w. */
export function checkMarkPoints(w: number): string {
  return [
    [0.35 * w, 0.55 * w],
    [0.45 * w, 0.65 * w],
    [0.65 * w, 0.4 * w],
  ]
    .map(([x, y]) => `${x},${y}`)
    .join(' ');
}

/** The progress sector from twelve o'clock clockwise, as an SVG path. */
export function sectorPath(cx: number, cy: number, r: number, value: number): string {
  const angle = value * 2 * Math.PI;
  const x = cx + r * Math.sin(angle);
  const y = cy - r * Math.cos(angle);
  const large = value > 0.5 ? 1 : 0;
  return `M ${cx} ${cy} L ${cx} ${cy - r} A ${r} ${r} 0 ${large} 1 ${x} ${y} Z`;
}
