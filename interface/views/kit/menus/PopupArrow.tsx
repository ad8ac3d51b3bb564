// The 20 by 10 arrow of a popup, filled with the panel background and outlined in the border
// colour, pointing at the element the popup opened from.

export function PopupArrow() {
  return (
    <svg className="kit-popup-arrow__svg" width="20" height="10" viewBox="0 0 20 10" aria-hidden="true">
      <path d="M0 10 L10 0 L20 10" className="kit-popup-arrow__fill" />
      <path d="M0 10 L10 0 L20 10" className="kit-popup-arrow__stroke" />
    </svg>
  );
}
