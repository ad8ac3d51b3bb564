// The window-wide pointer handlers: press, move, release, the right button and
// the duplicate-modifier poll. Each hook installs its listeners when mounted;
// listeners of one event run in installation order.
import { reaction, runInAction } from 'mobx';
import { useEffect, useRef } from 'react';
import type { RootStore } from '../../core/root-store';
import { runViewCommand } from '../commands';
import {
  COPY_MODIFIER_POLL_MS,
  DOUBLE_CLICK_MS,
  DRAG_THRESHOLD_SQUARED,
  MOUSE_MOVE_THROTTLE_MS,
  VIEW,
} from './constants';
import { closestWithClass, hoverTargetAt, isInside } from './hitTest';
import { isModifierHeld } from './modifiers';

const FLOATING_MENU = `[${VIEW.floatingMenuAttribute}]`;

function useWindowListener<K extends keyof WindowEventMap>(name: K, listener: (event: WindowEventMap[K]) => void): void {
  const latest = useRef(listener);
  latest.current = listener;
  useEffect(() => {
    const forward = (event: WindowEventMap[K]) => latest.current(event);
    window.addEventListener(name, forward);
    return () => window.removeEventListener(name, forward);
  }, [name]);
}

export function useMouseDown(store: RootStore): void {
  useWindowListener('mousedown', (event) => {
    if (event.button !== 0) return;
    const ui = store.ui;
    const target = event.target;
    runInAction(() => {
      if (ui.contextMenu.isOpen && !isInside(target, `.${VIEW.contextMenu}`)) ui.closeContextMenu();
    });
    if (isInside(target, `.${VIEW.checkbox}`)) return;
    const box = closestWithClass(target, VIEW.item);
    const itemId = box?.dataset.id;
    if (box === null || itemId === undefined) {
      if (isInside(target, FLOATING_MENU)) return;
      runViewCommand(store, 'ExitEditCommand', undefined, 'ExitEditWithMouse');
      return;
    }
    if (ui.context !== 'edition') {
      const rect = box.getBoundingClientRect();
      runInAction(() =>
        ui.setDragging({
          status: 'start',
          isCopy: false,
          itemId,
          mouseDownX: event.clientX,
          mouseDownY: event.clientY,
          cloneOffsetX: event.clientX - rect.left,
          cloneOffsetY: event.clientY - rect.top,
          cloneWidth: rect.width,
          cloneHeight: rect.height,
          selection: ui.selection.slice(),
        }),
      );
    }
    const params = { itemId };
    if (isModifierHeld('ExtendSelectionWithMouse')) {
      runViewCommand(store, 'ExtendSelectionCommand', params, 'ExtendSelectionWithMouse');
    } else if (isModifierHeld('AddToSelectionWithMouse')) {
      runViewCommand(store, 'AddToSelectionCommand', params, 'AddToSelectionWithMouse');
    } else if (ui.context === 'edition') {
      if (!isInside(target, `.${VIEW.editor}`)) return;
      // The press goes on to place the caret, and to no other listener.
      event.stopImmediatePropagation();
      if (itemId !== ui.editingItemId) runViewCommand(store, 'ChangeEditCaretCommand', params, 'ChangeEditCaretWithMouse');
    } else {
      runViewCommand(store, 'SelectCommand', params, 'SelectWithLeftClick');
    }
  });
}

export function useMouseMove(store: RootStore): void {
  const state = useRef({ lastRun: 0, timer: null as ReturnType<typeof setTimeout> | null, latest: null as MouseEvent | null });

  const handle = (event: MouseEvent) => {
    const ui = store.ui;
    ui.setMousePosition({ clientX: event.clientX, clientY: event.clientY, pageX: event.pageX, pageY: event.pageY });
    runInAction(() => {
      const record = ui.dragging;
      if (ui.context === 'selection' && record !== null) {
        const dx = event.clientX - record.mouseDownX;
        const dy = event.clientY - record.mouseDownY;
        if (dx * dx + dy * dy > DRAG_THRESHOLD_SQUARED) {
          ui.setDragging({ ...record, status: 'drag' });
          const first = ui.selection[0];
          if (first !== undefined && record.selection.includes(first)) ui.selectedItem(record.selection);
        }
      }
    });
    const hover = hoverTargetAt(store, event.target, event.clientY);
    if (hover.id !== ui.hoveredItemId || hover.kind !== ui.hoveredKind) ui.setHoveredItemId(hover.id, hover.kind);
  };

  useEffect(() => {
    const throttle = state.current;
    return () => {
      if (throttle.timer !== null) clearTimeout(throttle.timer);
    };
  }, []);

  useWindowListener('mousemove', (event) => {
    const throttle = state.current;
    throttle.latest = event;
    const now = performance.now();
    const run = () => {
      throttle.timer = null;
      throttle.lastRun = performance.now();
      if (throttle.latest !== null) handle(throttle.latest);
    };
    if (now - throttle.lastRun >= MOUSE_MOVE_THROTTLE_MS) {
      if (throttle.timer !== null) clearTimeout(throttle.timer);
      run();
      return;
    }
    if (throttle.timer !== null) clearTimeout(throttle.timer);
    throttle.timer = setTimeout(run, throttle.lastRun + MOUSE_MOVE_THROTTLE_MS - now);
  });
}

export function useMouseUp(store: RootStore): void {
  const lastRelease = useRef({ itemId: '', time: 0 });
  useWindowListener('mouseup', (event) => {
    const ui = store.ui;
    runInAction(() => {
      if (ui.dragging?.status === 'drag' && ui.isValidDrop) {
        if (isModifierHeld('DuplicateSelectionWithDrag')) {
          runViewCommand(store, 'DuplicateSelectionWithDragCommand', undefined, 'DuplicateSelectionWithDrag');
        } else {
          runViewCommand(store, 'MoveSelectionWithDragCommand', undefined, 'MoveSelectionWithDrag');
        }
      }
      runViewCommand(store, 'CancelDragCommand', undefined, 'CancelDragWithMouseUp');
      // A record left behind (a dialog opened during the press) would start a drag without a button.
      if (ui.dragging !== null) ui.setDragging(null);
    });
    const itemId = closestWithClass(event.target, VIEW.item)?.dataset.id;
    if (itemId === undefined) return;
    const now = Date.now();
    const memory = lastRelease.current;
    if (itemId === memory.itemId && now - memory.time < DOUBLE_CLICK_MS) {
      lastRelease.current = { itemId: '', time: 0 };
      runViewCommand(store, 'EnterEditCommand', { trigger: 'DOUBLE_CLICK', itemId }, 'EnterEditWithMouse');
    } else {
      lastRelease.current = { itemId, time: now };
    }
  });
}

export function useContextMenuOpener(store: RootStore): void {
  useWindowListener('contextmenu', (event) => event.preventDefault());
  useWindowListener('mousedown', (event) => {
    const ui = store.ui;
    if (ui.context.startsWith('dialog-')) return;
    event.preventDefault();
    // The press would have cleared a text selection: outside editing there is none to keep.
    if (ui.context !== 'edition') document.getSelection()?.removeAllRanges();
    if (event.button !== 2) return;
    const columnId = closestWithClass(event.target, VIEW.columnContent)?.dataset.id;
    if (columnId === undefined) return;
    const itemId = closestWithClass(event.target, VIEW.item)?.dataset.id ?? null;
    // The menu takes the focus from the editor: its text is saved while editing still allows it.
    store.commands.commitPendingEdits();
    runInAction(() => {
      ui.updateContextHover(null, null);
      ui.updateContextMenu({ isOpen: true, columnId, itemId, x: event.clientX, y: event.clientY });
    });
  });
}

export function useCopyModifierPoll(store: RootStore): void {
  useEffect(() => {
    let timer: ReturnType<typeof setInterval> | null = null;
    const stop = () => {
      if (timer !== null) clearInterval(timer);
      timer = null;
    };
    const dispose = reaction(
      () => store.ui.dragging?.status,
      (status) => {
        if (status !== 'drag') {
          stop();
          return;
        }
        if (timer !== null) return;
        timer = setInterval(() => {
          runInAction(() => {
            const record = store.ui.dragging;
            const held = isModifierHeld('DuplicateSelectionWithDrag');
            if (record !== null && record.isCopy !== held) store.ui.setDragging({ ...record, isCopy: held });
          });
        }, COPY_MODIFIER_POLL_MS);
      },
      { fireImmediately: true },
    );
    return () => {
      dispose();
      stop();
    };
  }, [store]);
}
