// The full-width "create" button at the end of a column; it pulses in the
// accent colour while the document has no items.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { FontIcon } from '../kit';
import { ActionKeys } from './ActionKeys';

export interface CreateItemButtonProps {
  label: string;
  icon: string;
  onClick: () => void;
  showShortcut?: boolean;
}

export const CreateItemButton = observer(function CreateItemButton({ label, icon, onClick, showShortcut = false }: CreateItemButtonProps) {
  const { pool } = useRootStore();
  const empty = !pool.hasActiveItems;
  return (
    <button type="button" className={empty ? 'create-item-button create-item-button--pulse' : 'create-item-button'} onClick={onClick}>
      <FontIcon name={icon} />
      <span className="create-item-button__label">{label}</span>
      {(showShortcut || empty) && <ActionKeys action={empty ? 'CreateRootItemAndEnterEditWithKeyboard' : 'CreateChildWithKeyboard'} />}
    </button>
  );
});
