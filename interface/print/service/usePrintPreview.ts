// The dialog's print list and its preview. The list follows the dialog's
// opening, scope and ids and the three print settings; the preview follows the
// list and the printing settings.
import { untracked } from 'mobx';
import { useEffect, useMemo, useState } from 'react';
import { useRootStore } from '../../core/root-store-context';
import { PrintDataService } from '../items/print-data-service';
import type { PrintItem } from '../items/print-item';
import { previewConfig } from './preview-config';
import { PrintPreviewModel } from './print-preview';

const NO_ITEMS: readonly PrintItem[] = [];

export function usePrintPreview() {
  const store = useRootStore();
  const { ui, configuration } = store;
  const [model] = useState(() => new PrintPreviewModel());
  const dialog = ui.printDialog;
  const scope = dialog.printScope ?? 'column';
  const ids = !dialog.isOpen ? [] : scope === 'selection' ? [...ui.selection] : (dialog.firstLevelItemIds ?? []);
  const idsKey = ids.join(' ');
  const printOption = configuration.get('printOption');
  const includeBreadcrumb = configuration.get('printBreadcrumb');
  const includeFinishedTasks = configuration.get('printFinishedTasks');

  const printItems = useMemo(
    () =>
      ids.length === 0
        ? NO_ITEMS
        : untracked(() =>
            new PrintDataService(store).generatePrintItems({ printOption, includeBreadcrumb, includeFinishedTasks, itemIds: ids }),
          ),
    // The ids are taken by their key: a new copy of the same ids is no change.
    [store, idsKey, printOption, includeBreadcrumb, includeFinishedTasks],
  );

  const currentConfig = previewConfig(configuration);
  const configKey = JSON.stringify(currentConfig);
  const printConfig = useMemo(() => currentConfig, [configKey]);

  useEffect(() => {
    void model.generate(dialog.isOpen, printItems, printConfig);
  }, [model, dialog.isOpen, printItems, printConfig]);
  useEffect(() => () => model.reset(), [model]);

  return {
    printItems,
    pagePreviews: model.pagePreviews,
    isPreviewLoading: model.isPreviewLoading,
    isPreviewSettled: model.isPreviewSettled,
    previewPageCount: model.previewPageCount,
    resetPreview: () => model.reset(),
    printConfig,
  };
}
