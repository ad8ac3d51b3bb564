// The application's version (and optionally its name) with the platform name.
import { useEffect, useState } from 'react';
import { hostPlatform, invoke } from '../core/host';
import { SHELL_TEXTS } from './texts';

export interface AppVersionLabelProps {
  showPrefix?: boolean;
  showName?: boolean;
}

interface AppInfo {
  name: string;
  version: string;
}

export function AppVersionLabel({ showPrefix = true, showName = false }: AppVersionLabelProps) {
  const [info, setInfo] = useState<AppInfo | null>(null);
  useEffect(() => {
    let live = true;
    Promise.all([invoke<string>('plugin:app|version'), showName ? invoke<string>('plugin:app|name') : Promise.resolve('')])
      .then(([version, name]) => live && setInfo({ version, name }))
      .catch((error: unknown) => {
        console.error(SHELL_TEXTS.appInfoFailed, error);
        if (live) setInfo({ version: SHELL_TEXTS.unknownVersion, name: SHELL_TEXTS.unknownName });
      });
    return () => {
      live = false;
    };
  }, [showName]);
  const text =
    info === null
      ? SHELL_TEXTS.loading
      : [showName && info.name !== '' ? info.name : null, showPrefix ? `v${info.version}` : info.version, hostPlatform() ?? null]
          .filter((part) => part !== null)
          .join(' ');
  return <span className="app-version-label">{text}</span>;
}
