// The package an update check asks for: the one of this platform and machine.

/**
 * "windows-x86_64" on Windows, "linux-" and the machine's name on Linux (the package is the
 * program for this machine), "darwin-universal" anywhere else.
 */
export function updateTarget(platform: string | undefined, arch: string | undefined): string {
  if (platform === 'windows') return 'windows-x86_64';
  if (platform === 'linux') return `linux-${arch ?? 'x86_64'}`;
  return 'darwin-universal';
}
