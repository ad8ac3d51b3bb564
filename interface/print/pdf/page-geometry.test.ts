import { describe, expect, it } from 'vitest';
import { pageGeometry, placeTicket } from './page-geometry';

describe('page geometry', () => {
  it.each([
    ['A4', '2x2', 1678, 2374, 727, 1075],
    ['A4', '2x4', 1678, 2374, 727, 505],
    ['A4', '2x8', 1678, 2374, 727, 220],
    ['A4', '3x3', 1678, 2374, 727, 505],
    ['Letter', '2x4', 1726, 2230, 751, 469],
    ['Legal', '2x4', 1726, 2845, 751, 623],
    ['A5', '2x2', 1183, 1678, 479, 727],
  ])('%s %s at 203 dpi: page %i × %i, cells %i × %i', (pageFormat, tasksPerPage, width, height, cellWidth, cellHeight) => {
    const page = pageGeometry({ pageFormat, tasksPerPage, dpi: 203 });
    expect([page.width, page.height, page.margin, page.gap]).toEqual([width, height, 80, 64]);
    expect([page.cellWidth, page.cellHeight]).toEqual([cellWidth, cellHeight]);
  });

  it('fails on a page format outside the table', () => {
    expect(() => pageGeometry({ pageFormat: 'B5', dpi: 203 })).toThrow('Unknown page format: B5');
  });

  it.each([
    ['a ticket that fits, centred at full size', 0, 464, 88, '2x4', { x: 80 + 131, y: 80 + 208, width: 464, height: 88 }],
    ['the second column', 1, 464, 88, '2x4', { x: 80 + 727 + 64 + 131, y: 288, width: 464, height: 88 }],
    ['a tall ticket, shrunk to its cell height', 0, 464, 1200, '2x8', { x: 80 + 321, y: 80, width: 85, height: 220 }],
    ['a wide ticket, shrunk to its cell width', 2, 1454, 100, '2x4', { x: 80, y: 80 + 505 + 64 + 227, width: 727, height: 50 }],
  ])('places %s', (_, n, width, height, tasksPerPage, expected) => {
    expect(placeTicket(n, width, height, pageGeometry({ pageFormat: 'A4', tasksPerPage, dpi: 203 }))).toEqual(expected);
  });

  it('draws nothing past the last row', () => {
    expect(placeTicket(8, 10, 10, pageGeometry({ pageFormat: 'A4', tasksPerPage: '2x4', dpi: 203 }))).toBeUndefined();
  });
});
