// Stand-ins for the interface kit until it is merged; the views import the kit
// only through this module.
import type { ButtonHTMLAttributes, ReactNode, Ref } from 'react';
import { useState } from 'react';
import { invoke } from '../core/host';
import type { ActionName } from '../input/actionTable';

export function FontIcon({ name, className }: { name: string; fixedWidth?: boolean; className?: string }) {
  return <i className={['fa-solid', `fa-${name}`, className].filter(Boolean).join(' ')} data-icon={name} aria-hidden="true" />;
}

export const Icon = FontIcon;

export function IconButton({ icon, label, className, ...rest }: Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'type'> & { icon: string; label?: string }) {
  return (
    <button type="button" className={['kit-icon-button', className].filter(Boolean).join(' ')} aria-label={label} title={label} {...rest}>
      <FontIcon name={icon} />
    </button>
  );
}

export function ScrollPane({ className, viewportRef, children }: { className?: string; viewportRef?: Ref<HTMLDivElement>; children?: ReactNode }) {
  return (
    <div className={['kit-scroll-pane', className].filter(Boolean).join(' ')}>
      <div ref={viewportRef} className="kit-scroll-pane__viewport">
        {children}
      </div>
    </div>
  );
}

export interface MenuItemModel {
  kind: 'item';
  label: string;
  icon?: string;
  trigger?: ActionName;
  danger?: boolean;
  disabled?: boolean;
  closesFirst?: boolean;
  onSelect: () => void;
}
export type MenuEntryModel = MenuItemModel | { kind: 'separator' };
export const MENU_SEPARATOR: MenuEntryModel = { kind: 'separator' };

export function HeaderMenu({ icon, label, entries, onOpenChange }: { icon: string; label?: string; entries: readonly MenuEntryModel[]; onOpenChange?: (open: boolean) => void }) {
  const [open, setOpen] = useState(false);
  const toggle = (next: boolean) => {
    setOpen(next);
    onOpenChange?.(next);
  };
  return (
    <span className="kit-header-menu">
      <IconButton icon={icon} label={label} onClick={() => toggle(!open)} />
      {open && (
        <div role="menu" className="kit-menu-panel popup">
          {entries.map((entry, index) =>
            entry.kind === 'item' ? (
              <div key={index} role="menuitem" className="kit-menu-entry" onClick={() => (toggle(false), setTimeout(entry.onSelect, 0))}>
                {entry.label}
              </div>
            ) : (
              <hr key={index} />
            ),
          )}
        </div>
      )}
    </span>
  );
}

export function toast(options: { title?: ReactNode; description?: ReactNode; type?: string }): string {
  console.warn('toast', options.title, options.description);
  return '';
}

export function ToastProvider({ children }: { children?: ReactNode }) {
  return <>{children}</>;
}

export function ToastArea() {
  return null;
}

export function openUrl(url: string): Promise<void> {
  return invoke<void>('plugin:opener|open_url', { url });
}
