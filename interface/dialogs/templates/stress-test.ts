// The "Stress Test" template: five generated levels, 23,430 items.
import { newIds, ROOT_ID } from '../../core/ids';
import type { ItemRecord } from '../../core/item';
import { orderKeysFirst } from '../../core/order-keys';
import { templateRecord } from './template-tree';

/** Items on the first level, then children of every item above the last level. */
export const STRESS_SHAPE = { rootItems: 30, childrenPerItem: 5, levels: 5 } as const;

/** 30 + 150 + 750 + 3750 + 18750. */
function stressItemCount(): number {
  let count = 0;
  let level = STRESS_SHAPE.rootItems;
  for (let n = 1; n <= STRESS_SHAPE.levels; n++, level *= STRESS_SHAPE.childrenPerItem) count += level;
  return count;
}

export function stressItemText(level: number, place: number): string {
  return `Task level ${level}, item ${place}`;
}

/** Every item followed by its whole subtree, then its next sibling. */
export function generateStressItems(): ItemRecord[] {
  const records: ItemRecord[] = [];
  const ids = newIds(stressItemCount());
  const addLevel = (parentId: string, level: number) => {
    const size = level === 1 ? STRESS_SHAPE.rootItems : STRESS_SHAPE.childrenPerItem;
    const keys = orderKeysFirst(size);
    const now = new Date();
    for (let index = 0; index < size; index++) {
      const record = templateRecord(ids[records.length], parentId, keys[index], stressItemText(level, index + 1), now);
      records.push(record);
      if (level < STRESS_SHAPE.levels) addLevel(record.id, level + 1);
    }
  };
  addLevel(ROOT_ID, 1);
  return records;
}
