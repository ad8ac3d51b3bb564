// Curves from each item on the path to the next one, drawn over the strip; the
// last one, ending at the first selected item, fades into the accent colour.
import { reaction } from 'mobx';
import { observer } from 'mobx-react-lite';
import { useCallback, useEffect, useRef, useState } from 'react';
import type { RootStore } from '../../core/root-store';
import { useRootStore } from '../../core/root-store-context';
import { connectorBetween, type Connector } from './layout';

const GREY = '#525252';
export const GRADIENT_ID = 'connector-selected-gradient';
export const GRADIENT_EDIT_ID = 'connector-selected-gradient-edit';

function isHidden(store: RootStore, enabled: boolean): boolean {
  const ui = store.ui;
  const context = ui.context;
  return (
    !enabled ||
    context.startsWith('dialog-') ||
    context === 'drag' ||
    store.configuration.get('hideConnectors') ||
    ui.isResizing ||
    ui.contextHoverType !== null
  );
}

function innerBox(strip: Element, id: string): DOMRect | null {
  const container = strip.querySelector(`.item-container[data-id="${CSS.escape(id)}"]`);
  const box = container?.querySelector('.item');
  return box ? box.getBoundingClientRect() : null;
}

function measure(store: RootStore, layer: SVGSVGElement): Connector[] {
  const strip = layer.parentElement;
  if (strip === null) return [];
  const path = store.ui.path.slice();
  const first = store.ui.selection[0];
  const origin = layer.getBoundingClientRect();
  const result: Connector[] = [];
  for (let k = 0; k + 1 < path.length; k++) {
    const connector = connectorBetween(innerBox(strip, path[k]), innerBox(strip, path[k + 1]), origin, path[k + 1] === first);
    if (connector !== null) result.push(connector);
  }
  return result;
}

function sameCurves(a: Connector[], b: Connector[]): boolean {
  return a.length === b.length && a.every((curve, i) => curve.d === b[i].d && curve.isLast === b[i].isLast);
}

export interface ConnectorOverlayProps {
  enabled: boolean;
  layoutVersion: number;
  width: number;
}

export const ConnectorOverlay = observer(function ConnectorOverlay({ enabled, layoutVersion, width }: ConnectorOverlayProps) {
  const store = useRootStore();
  const layer = useRef<SVGSVGElement>(null);
  const [curves, setCurves] = useState<Connector[]>([]);
  const frame = useRef(0);
  const hidden = isHidden(store, enabled);

  const schedule = useCallback(() => {
    if (frame.current !== 0) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      const svg = layer.current;
      const next = svg === null ? [] : measure(store, svg);
      // Same curves, no new render: the layer's own changes would otherwise schedule it again.
      setCurves((current) => (sameCurves(current, next) ? current : next));
    });
  }, [store]);

  useEffect(schedule, [schedule, layoutVersion, hidden, width]);

  useEffect(() => {
    const svg = layer.current;
    const strip = svg?.parentElement;
    if (svg === null || strip === null || strip === undefined) return;
    const onScroll = () => schedule();
    strip.addEventListener('scroll', onScroll, { capture: true, passive: true });
    window.addEventListener('resize', onScroll);
    const resized = new ResizeObserver(onScroll);
    resized.observe(svg);
    const mutated = new MutationObserver(onScroll);
    mutated.observe(strip, { childList: true, subtree: true });
    const moved = reaction(
      () => {
        const ui = store.ui;
        return [...ui.path, ...ui.path.map((id) => store.pool.getItemById(id)?.position ?? ''), ui.columnOffset, ui.selection[0]];
      },
      onScroll,
      { equals: (a, b) => a.length === b.length && a.every((value, i) => value === b[i]) },
    );
    return () => {
      strip.removeEventListener('scroll', onScroll, { capture: true });
      window.removeEventListener('resize', onScroll);
      resized.disconnect();
      mutated.disconnect();
      moved();
      cancelAnimationFrame(frame.current);
      frame.current = 0;
    };
  }, [store, schedule]);

  const editing = store.ui.context === 'edition';
  const gradientId = editing ? GRADIENT_EDIT_ID : GRADIENT_ID;
  const accent = editing ? 'var(--app-accent-edit, #00a447)' : 'var(--app-accent, #3280ff)';
  return (
    <svg ref={layer} className="connector-layer" width={width} style={{ width }}>
      {!hidden &&
        curves.map((curve, index) =>
          curve.isLast ? (
            <g key={index}>
              <defs>
                <linearGradient id={gradientId} gradientUnits="userSpaceOnUse" x1={curve.start.x} y1={curve.start.y} x2={curve.gradientEnd.x} y2={curve.gradientEnd.y}>
                  <stop offset="0%" stopColor={GREY} />
                  <stop offset="100%" stopColor={accent} />
                </linearGradient>
              </defs>
              <path d={curve.d} fill="none" stroke={`url(#${gradientId})`} strokeWidth={2} vectorEffect="non-scaling-stroke" />
            </g>
          ) : (
            <path key={index} d={curve.d} fill="none" stroke={GREY} strokeWidth={2} vectorEffect="non-scaling-stroke" />
          ),
        )}
    </svg>
  );
});
