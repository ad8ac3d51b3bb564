import { describe, expect, it } from 'vitest';
import { documentName } from './documentName';
import { connectorBetween, floatingBarCentre } from './layout';

describe('columns layout', () => {
  it.each([
    ['/home/me/My.Plan.qvn', 'My.Plan'],
    ['/home/me/list.qvn', 'list'],
    ['C:\\docs\\a.qvn', 'a'],
    ['/home/me/noext', 'noext'],
  ])('names %s %s', (path, name) => {
    expect(documentName(path)).toBe(name);
  });

  it.each([
    [null, 0, 3, 350, 1050, 525],
    [1, 0, 3, 350, 1050, 525],
    [4, 2, 3, 350, 1050, 875],
    [1, 2, 3, 350, 1050, 875],
    [0, 0, 1, 300, 300, 150],
  ])('centres the floating bar for column %s, offset %i, %i shown', (index, offset, shown, width, windowWidth, x) => {
    expect(floatingBarCentre(index, offset, shown, width, windowWidth)).toBe(x);
  });

  it('joins two rows with a curve whose control points share the middle', () => {
    const layer = { left: 10, top: 20 };
    const from = { left: 40, top: 70, right: 330.4, width: 290.4, height: 35 };
    const to = { left: 390, top: 120, right: 680, width: 290, height: 35 };
    const curve = connectorBetween(from, to, layer, false)!;
    expect(curve.d).toBe('M 319 68 C 349.5 68, 349.5 118, 380 118');
    expect(curve.gradientEnd).toEqual({ x: 380, y: 118 });
    const level = connectorBetween(from, { ...to, top: 73 }, layer, true)!;
    expect(level.gradientEnd).toEqual({ x: 380, y: 78 });
    expect(connectorBetween(from, { ...to, width: 0 }, layer, false)).toBeNull();
  });
});
