// The window operations the compact runner uses, through the shell's window
// service. Sizes and positions read are physical pixels; those given are logical.
import { invoke, listen } from '../../core/host';

export interface Size {
  width: number;
  height: number;
}

export interface Position {
  x: number;
  y: number;
}

export interface Monitor {
  position: Position;
  size: Size;
  /** The part that panels and docks leave free. */
  workArea?: { position: Position; size: Size };
  scaleFactor: number;
}

export interface WindowPort {
  innerSize(): Promise<Size>;
  outerPosition(): Promise<Position>;
  scaleFactor(): Promise<number>;
  isDecorated(): Promise<boolean>;
  isResizable(): Promise<boolean>;
  isClosable(): Promise<boolean>;
  isMinimizable(): Promise<boolean>;
  isMaximizable(): Promise<boolean>;
  isMaximized(): Promise<boolean>;
  currentMonitor(): Promise<Monitor | null>;
  availableMonitors(): Promise<Monitor[]>;
  setAlwaysOnTop(on: boolean): Promise<void>;
  setDecorations(on: boolean): Promise<void>;
  setResizable(on: boolean): Promise<void>;
  setClosable(on: boolean): Promise<void>;
  setMinimizable(on: boolean): Promise<void>;
  setMaximizable(on: boolean): Promise<void>;
  setTitleBarStyle(style: 'visible'): Promise<void>;
  setSize(size: Size): Promise<void>;
  setPosition(position: Position): Promise<void>;
  setFocus(): Promise<void>;
  toggleMaximize(): Promise<void>;
  startDragging(): Promise<void>;
  /** Calls the handler on each move of the window; resolves with the function that stops it. */
  onMoved(handler: () => void): Promise<() => void>;
}

/** The shell's event for a moved window. */
export const WINDOW_MOVED_EVENT = 'quorvane://window-moved';

const call = <T,>(command: string, args: Record<string, unknown> = {}) => invoke<T>(`plugin:window|${command}`, args);
const flag = (command: string) => (on: boolean) => call<void>(command, { value: on });

/** The window that runs the interface. */
export const hostWindow: WindowPort = {
  innerSize: () => call('inner_size'),
  outerPosition: () => call('outer_position'),
  scaleFactor: () => call('scale_factor'),
  isDecorated: () => call('is_decorated'),
  isResizable: () => call('is_resizable'),
  isClosable: () => call('is_closable'),
  isMinimizable: () => call('is_minimizable'),
  isMaximizable: () => call('is_maximizable'),
  isMaximized: () => call('is_maximized'),
  currentMonitor: () => call('current_monitor'),
  availableMonitors: () => call('available_monitors'),
  setAlwaysOnTop: flag('set_always_on_top'),
  setDecorations: flag('set_decorations'),
  setResizable: flag('set_resizable'),
  setClosable: flag('set_closable'),
  setMinimizable: flag('set_minimizable'),
  setMaximizable: flag('set_maximizable'),
  setTitleBarStyle: (style) => call('set_title_bar_style', { style }),
  setSize: (size) => call('set_size', { value: { type: 'Logical', data: size } }),
  setPosition: (position) => call('set_position', { value: { type: 'Logical', data: position } }),
  setFocus: () => call('set_focus'),
  toggleMaximize: () => call('internal_toggle_maximize'),
  startDragging: () => call('start_dragging'),
  onMoved: async (handler) => {
    const stop = await listen(WINDOW_MOVED_EVENT, () => handler());
    return () => void stop().catch(() => undefined);
  },
};
