// The floating help in the bottom-right corner: the mode badge, three buttons,
// and above them a popup with the help or the shortcuts of the current context.
import { observer } from 'mobx-react-lite';
import { useLayoutEffect } from 'react';
import { createPortal } from 'react-dom';
import type { ConfigurationStore } from '../../core/configuration-store';
import { ModeBadgeTable, type Context } from '../../core/contexts';
import { useRootStore } from '../../core/root-store-context';
import type { Settings } from '../../core/settings-schema';
import { FontIcon } from '../kit/FontIcon';
import { ContextHelpTable } from './help-table';
import { HelpContent } from './HelpContent';
import { ShortcutsPanel } from './ShortcutsPanel';
import { HELP_TEXT } from './texts';
import './help.css';

type HelpPanelName = Settings['helpActivePanel'];

/** Set on the page's root element while the help shows (see help.css). */
const HELP_SHOWN_ATTRIBUTE = 'data-help-shown';

/** A panel button hides the popup when it shows that panel already, else shows that panel. */
export function pressPanelButton(configuration: ConfigurationStore, panel: HelpPanelName): void {
  if (configuration.get('helpActivePanel') === panel && configuration.get('helpPopupVisible')) {
    configuration.set('helpPopupVisible', false);
    return;
  }
  configuration.set('helpActivePanel', panel);
  configuration.set('helpPopupVisible', true);
}

function ModeBadge({ context }: { context: Context }) {
  const badge = ModeBadgeTable[context];
  return (
    <div className="help-badge" style={{ borderColor: badge.colour }} data-context={context}>
      <span className="help-badge__left">{badge.left}</span>
      <span className="help-badge__right" style={{ background: badge.colour }}>
        {badge.right}
      </span>
    </div>
  );
}

interface BarButtonProps {
  icon: string;
  title: string;
  active?: boolean;
  danger?: boolean;
  onClick: () => void;
}

function BarButton({ icon, title, active = false, danger = false, onClick }: BarButtonProps) {
  const classes = ['help-bar__button', active && 'help-bar__button--active', danger && 'help-bar__button--danger'];
  return (
    <button type="button" className={classes.filter(Boolean).join(' ')} title={title} aria-label={title} onClick={onClick}>
      <FontIcon name={icon} fixedWidth />
    </button>
  );
}

export const HelpPanel = observer(function HelpPanel() {
  const { configuration, ui } = useRootStore();
  const context = ui.context;
  const visible = configuration.get('showHelp') && ContextHelpTable[context].showFloatingHelp && ui.shouldShowHelpMenu;
  // Dialogs read it to keep clear of the help, from the frame in which it shows.
  useLayoutEffect(() => {
    document.documentElement.toggleAttribute(HELP_SHOWN_ATTRIBUTE, visible);
    return () => document.documentElement.removeAttribute(HELP_SHOWN_ATTRIBUTE);
  }, [visible]);
  if (!visible) return null;
  const popupVisible = configuration.get('helpPopupVisible');
  const panel = configuration.get('helpActivePanel');
  // Drawn at the page's top level, so that it stays over a dialog's backdrop and
  // a press on it is not taken for a press outside the dialog.
  return createPortal(
    <div className="help-panel" data-context={context}>
      {popupVisible && (
        <div className="help-popup popup" data-panel={panel}>
          <div className="help-popup__body">
            {panel === 'shortcuts' ? <ShortcutsPanel context={context} /> : <HelpContent context={context} />}
          </div>
        </div>
      )}
      <div className="help-bar">
        <ModeBadge context={context} />
        <div className="help-bar__buttons">
          <BarButton
            icon="circle-question"
            title={HELP_TEXT.toggleHelp}
            active={popupVisible && panel === 'help'}
            onClick={() => pressPanelButton(configuration, 'help')}
          />
          <BarButton
            icon="keyboard"
            title={HELP_TEXT.toggleShortcuts}
            active={popupVisible && panel === 'shortcuts'}
            onClick={() => pressPanelButton(configuration, 'shortcuts')}
          />
          <BarButton icon="xmark" title={HELP_TEXT.close} danger onClick={() => configuration.set('showHelp', false)} />
        </div>
      </div>
    </div>,
    document.body,
  );
});
