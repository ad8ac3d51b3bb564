// The interface kit: the pieces dialogs, panels and menus are made of.
// The code drawn at start imports the kit's modules one by one: through this
// index every field's code (select, number field) would load before the first columns.

export { UiKit } from './UiKit';
export { Button, type ButtonProps, type ButtonSize, type ButtonVariant } from './Button';
export { ConfirmDialog, type ConfirmDialogProps } from './ConfirmDialog';
export { Dialog, type DialogProps } from './Dialog';
export { Footer } from './Footer';
export { Header, type HeaderProps } from './Header';
export { FontIcon, type FontIconProps } from './FontIcon';
export { Icon, type IconProps } from './Icon';
export { IconButton, type IconButtonProps } from './IconButton';
export { ICON_GLYPHS, resolveIcon, type IconStyle } from './icons';
export { Kbd } from './Kbd';
export { EmptyState, PopupContainer, Separator } from './Layout';
export { Link } from './Link';
export { openUrl } from './openUrl';
export { NumberField, type NumberFieldProps } from './NumberField';
export { ScrollPane, type ScrollPaneProps } from './ScrollPane';
export { SearchInput, type SearchInputProps } from './SearchInput';
export { SelectField, selectLabel, type SelectFieldProps, type SelectGroup, type SelectItem } from './SelectField';
export { SettingsRow, type SettingsRowProps } from './SettingsRow';
export { ToggleSwitch, type ToggleSwitchProps } from './ToggleSwitch';
export { Description, ErrorText, Label, SectionHeader, Text } from './Typography';
export { closeToast, toast, toastManager, type ToastOptions } from './toast';
export { ToastArea, type ToastAreaProps, type ToastEntry } from './ToastArea';
export { ToastProvider } from './ToastProvider';
export { ContextEntries, ContextMenuEntry, ContextMenuSeparator, ContextSubmenu } from './menus/ContextMenuEntry';
export { ContextMenuFrame, type ContextMenuFrameProps } from './menus/ContextMenuFrame';
export { HeaderMenu, type HeaderMenuProps } from './menus/HeaderMenu';
export { keyHint } from './menus/keyHint';
export { MenuButton } from './menus/MenuButton';
export { MenuEntry, MenuSeparator } from './menus/MenuEntry';
export {
  MENU_SEPARATOR,
  type MenuEntryModel,
  type MenuItemModel,
  type MenuSeparatorModel,
  type MenuSubmenuModel,
} from './menus/menuModel';
export { MenuPanel } from './menus/MenuPanel';
export { PopupArrow } from './menus/PopupArrow';
export { nextTurn } from './timings';
