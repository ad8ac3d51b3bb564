// The image settings of the current printing mode beside the live preview:
// resolution, width, paddings and font sizes, written to that mode's block.
import { observer } from 'mobx-react-lite';
import { getDefaultImageConfig, imageBlockOf } from '../../core/image-config';
import { useRootStore } from '../../core/root-store-context';
import { useDerived } from '../../core/use-derived';
import type { ImageConfig } from '../render';
import { sizes } from '../service/sender-configs';
import { PreviewColumns } from './PreviewColumns';
import { IMAGE_FONT_ROWS, IMAGE_ROWS } from './rows';
import { TableSettingRows } from './SettingRows';
import { SETTINGS_TEXTS } from './texts';

export const ImageSettingsPanel = observer(function ImageSettingsPanel() {
  const { configuration } = useRootStore();
  const block = useDerived(() => imageBlockOf(configuration.get('printing').mode));
  const image = useDerived(() => configuration.getCurrentImageConfig());
  if (block === undefined) return null;
  const fonts = sizes(image.fonts, getDefaultImageConfig().fonts);
  const preview: ImageConfig = { ...image, fonts, forceBinaryColors: false };
  return (
    <div className="print-settings__panel" data-panel="image">
      <PreviewColumns options={preview}>
        <TableSettingRows
          rows={IMAGE_ROWS}
          values={image}
          path={[block, 'image']}
          write={(fields) => configuration.updateCurrentImageConfig(fields)}
        />
        <p className="print-settings__note">{SETTINGS_TEXTS.hardwareMarginNote}</p>
        <TableSettingRows
          rows={IMAGE_FONT_ROWS}
          values={fonts}
          path={[block, 'image', 'fonts']}
          write={(fields) => configuration.updateCurrentImageFonts(fields)}
        />
      </PreviewColumns>
    </div>
  );
});
