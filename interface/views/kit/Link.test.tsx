import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Link } from './Link';

const host = vi.hoisted(() => ({ invoke: vi.fn(async () => null) }));
vi.mock('../../core/host', () => ({ hostPlatform: () => 'linux', invoke: host.invoke }));

afterEach(() => {
  cleanup();
  host.invoke.mockClear();
});

describe('Link', () => {
  it.each([
    ['a click', (link: HTMLElement) => fireEvent.click(link)],
    ['Enter', (link: HTMLElement) => fireEvent.keyDown(link, { key: 'Enter' })],
    ['Space', (link: HTMLElement) => fireEvent.keyDown(link, { key: ' ' })],
  ])('%s opens the address in the system browser, never in the page', (_, activate) => {
    render(<Link href="https://help.example/support">Help</Link>);
    expect(activate(screen.getByRole('link'))).toBe(false);
    expect(host.invoke).toHaveBeenCalledExactlyOnceWith('plugin:opener|open_url', { url: 'https://help.example/support' });
  });

  it('runs its own action instead when it has one', () => {
    const onClick = vi.fn();
    render(
      <Link href="https://help.example/" onClick={onClick}>
        Help
      </Link>,
    );
    fireEvent.click(screen.getByRole('link'));
    expect(onClick).toHaveBeenCalledOnce();
    expect(host.invoke).not.toHaveBeenCalled();
  });

  it('says nothing to the user when the opener fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    host.invoke.mockRejectedValueOnce('Command plugin:opener|open_url not allowed by ACL' as never);
    render(<Link href="https://elsewhere.example/">Elsewhere</Link>);
    fireEvent.click(screen.getByRole('link'));
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('Command plugin:opener|open_url not allowed by ACL'));
    warn.mockRestore();
  });
});
