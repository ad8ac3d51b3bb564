// What the print type of a receipt or Bluetooth printer calls for: the image
// settings for images, the character sizes for direct printing.
import { observer } from 'mobx-react-lite';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import { DirectFontPanel } from './DirectFontPanel';
import type { CommandBlock } from './encoder-check';
import { ImageSettingsPanel } from './ImageSettingsPanel';

export const PrintTypePanel = observer(function PrintTypePanel({ mode }: { mode: CommandBlock }) {
  const { configuration } = useRootStore();
  const printType = useDerived(() => configuration.get('printing')[mode]?.printType, [mode]);
  if (printType === 'image') return <ImageSettingsPanel />;
  if (printType === 'direct') return <DirectFontPanel mode={mode} />;
  return null;
});
