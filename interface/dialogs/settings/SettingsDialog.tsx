// The settings dialog: tab buttons on the left, the active tab's panel on the
// right. The printing tab's body belongs to the printing views, which the
// application shell hands in.
import { observer } from 'mobx-react-lite';
import { useLayoutEffect, useRef, type ReactNode } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import type { SettingsTab } from '../../core/ui-state';
import { Dialog } from '../../views/kit/Dialog';
import { FontIcon } from '../../views/kit/FontIcon';
import { Header } from '../../views/kit/Header';
import { ScrollPane } from '../../views/kit/ScrollPane';
import { SETTINGS_TABS } from './settings-rows';
import { GeneralSettingsPanel, InterfaceSettingsPanel } from './SettingsPanel';
import { SETTINGS_TEXT } from './texts';
import './settings.css';

export interface SettingsDialogProps {
  /** The printing tab's body; without one the tab is empty. */
  printingPanel?: ReactNode;
}

/** The controls of a panel, in the order the focus visits them. */
const PANEL_CONTROL = 'button:not(:disabled), [role=switch], input:not(:disabled):not([type=hidden]):not([tabindex="-1"]), textarea:not(:disabled)';

function TabBody({ tab, printingPanel }: { tab: SettingsTab; printingPanel: ReactNode }) {
  if (tab === 'general') return <GeneralSettingsPanel />;
  if (tab === 'interface') return <InterfaceSettingsPanel />;
  return printingPanel;
}

export const SettingsDialog = observer(function SettingsDialog({ printingPanel = null }: SettingsDialogProps) {
  const { ui, configuration } = useRootStore();
  const { isOpen, activeTab } = ui.settingsDialog;
  const close = () => ui.setSettingsDialog({ isOpen: false });
  // A new tab or printing mode builds the panel afresh, scrolled to its top.
  const mode = useDerived(() => configuration.get('printing').mode);
  const panelKey = `${activeTab}:${mode}`;
  // The dialog opens with the focus on the button of the tab it shows.
  const activeButton = useRef<HTMLButtonElement>(null);
  // A panel built afresh under the focus (a printing mode chosen from its select) gives it to its first control.
  const panel = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const focused = document.activeElement;
    if (focused !== null && focused !== document.body && focused.isConnected) return;
    panel.current?.querySelector<HTMLElement>(PANEL_CONTROL)?.focus();
  }, [panelKey]);
  return (
    <Dialog open={isOpen} onOpenChange={(open) => !open && close()} className="settings-dialog" initialFocus={activeButton}>
      <Header icon="cog" title={SETTINGS_TEXT.title} description={SETTINGS_TEXT.description} onClose={close} />
      <div className="settings-dialog__body">
        <div className="settings-dialog__tabs" role="tablist">
          {SETTINGS_TABS.map(({ tab, label, icon }) => (
            <button
              key={tab}
              ref={tab === activeTab ? activeButton : undefined}
              type="button"
              role="tab"
              className="settings-dialog__tab"
              aria-selected={tab === activeTab}
              data-tab={tab}
              onClick={() => ui.setSettingsActiveTab(tab)}
            >
              <FontIcon name={icon} fixedWidth />
              {label}
            </button>
          ))}
        </div>
        <div ref={panel} className="settings-dialog__panel" role="tabpanel" data-tab={activeTab}>
          <ScrollPane key={panelKey}>
            <TabBody tab={activeTab} printingPanel={printingPanel} />
          </ScrollPane>
        </div>
      </div>
    </Dialog>
  );
});
