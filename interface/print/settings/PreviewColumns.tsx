// Two equal columns: the panel's fields on the left, and on the right the live
// preview, which stays at the top of the visible area while the fields scroll.
import type { ReactNode } from 'react';
import type { ImageConfig } from '../render';
import { SETTINGS_TEXTS } from './texts';
import { TicketPreview } from './TicketPreview';

export function PreviewColumns({ options, children }: { options: ImageConfig; children?: ReactNode }) {
  return (
    <div className="print-settings__columns">
      <div className="print-settings__fields">{children}</div>
      <div className="print-settings__preview">
        <div className="kit-settings-row__label">{SETTINGS_TEXTS.livePreview}</div>
        <TicketPreview options={options} />
      </div>
    </div>
  );
}
