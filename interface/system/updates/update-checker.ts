// The one update checker of the interface: asks the host for an update, offers a found one in
// a toast, installs it on request while following the download's events, then asks the host
// to restart. The host lets the page write what is pending before it restarts.

import { makeObservable, observable, runInAction } from 'mobx';
import { hostArch, hostPlatform, invoke, listen } from '../../core/host';
import { HELP_SITE } from '../../views/texts';
import { openUrl } from '../../views/kit/openUrl';
import { toast, type ToastOptions } from '../../views/kit/toast';
import { CHANGELOG_PATH, UPDATE_TEXTS, type UpdatePhase } from './texts';
import { RESTART_DELAY_MS, UP_TO_DATE_TIMEOUT_MS } from './timings';
import { updateTarget } from './update-target';

export const UPDATE_DOWNLOAD_EVENT = 'update-download-event';

interface UpdateInfo {
  version: string;
  available: boolean;
}

interface UpdateDownloadEvent {
  event: 'Started' | 'Progress' | 'Finished';
}

/** What the checker needs of the host and the page; tests hand in their own. */
export interface UpdatePorts {
  invoke<T>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  listen<T>(event: string, handler: (event: { payload: T }) => void): Promise<() => Promise<void>>;
  platform(): string | undefined;
  arch(): string | undefined;
  toast(options: ToastOptions): string;
  openUrl(url: string): Promise<void>;
  later(run: () => void, ms: number): void;
}

export const HOST_PORTS: UpdatePorts = {
  invoke: (cmd, args) => invoke(cmd, args),
  listen: (event, handler) => listen(event, handler),
  platform: () => hostPlatform(),
  arch: () => hostArch(),
  toast: (options) => toast(options),
  openUrl: (url) => openUrl(url),
  later: (run, ms) => void setTimeout(run, ms),
};

/** Marks the toasts the checker adds, which the update toast area draws. */
export const UPDATE_TOAST_DATA = { update: true } as const;

export function isUpdateToast(data: unknown): boolean {
  return typeof data === 'object' && data !== null && (data as { update?: unknown }).update === true;
}

export class UpdateChecker {
  isInstalling = false;
  updatePhase: UpdatePhase = 'downloading';

  constructor(
    private readonly ports: UpdatePorts = HOST_PORTS,
    readonly changelogUrl: string = HELP_SITE + CHANGELOG_PATH,
  ) {
    makeObservable(this, { isInstalling: observable, updatePhase: observable });
  }

  /** Never rejects; only a manual check says that there is nothing new. */
  checkForUpdates = async (manual = false): Promise<void> => {
    try {
      const target = updateTarget(this.ports.platform(), this.ports.arch());
      const info = await this.ports.invoke<UpdateInfo>('check_for_update', { target });
      if (info.available) this.offer(info.version);
      else if (manual)
        this.ports.toast({
          title: UPDATE_TEXTS.upToDateTitle,
          description: UPDATE_TEXTS.upToDateDescription,
          type: 'success',
          timeout: UP_TO_DATE_TIMEOUT_MS,
          data: UPDATE_TOAST_DATA,
        });
    } catch (error) {
      console.error(UPDATE_TEXTS.checkFailed, error);
    }
  };

  /** Never rejects. */
  handleOpenChangelog = async (): Promise<void> => {
    try {
      await this.ports.openUrl(this.changelogUrl);
    } catch (error) {
      console.error(UPDATE_TEXTS.changelogFailed, error);
    }
  };

  /** The action of an "Update Available" toast; ignored while an installation runs. */
  install = async (): Promise<void> => {
    if (this.isInstalling) return;
    this.setState(true, 'downloading');
    let unlisten: (() => Promise<void>) | undefined;
    try {
      unlisten = await this.ports.listen<UpdateDownloadEvent>(UPDATE_DOWNLOAD_EVENT, ({ payload }) => {
        if (payload.event === 'Started') this.setState(true, 'downloading');
        else if (payload.event === 'Finished') this.setState(true, 'installing');
      });
      await this.ports.invoke('download_and_install_update');
    } catch (error) {
      if (unlisten) void unlisten().catch(() => undefined);
      console.error(UPDATE_TEXTS.installFailed, error);
      this.setState(false, 'downloading');
      console.warn(UPDATE_TEXTS.installFailedRetry);
      return;
    }
    this.setState(true, 'completed');
    void unlisten().catch(() => undefined);
    this.ports.later(() => void this.restart(), RESTART_DELAY_MS);
  };

  private async restart(): Promise<void> {
    try {
      await this.ports.invoke('plugin:process|restart');
    } catch (error) {
      console.error(UPDATE_TEXTS.relaunchFailed, error);
      this.setState(false, 'downloading');
    }
  }

  private offer(version: string): void {
    this.ports.toast({
      title: UPDATE_TEXTS.availableTitle,
      description: UPDATE_TEXTS.availableDescription(version),
      type: 'info',
      timeout: 0,
      actionProps: { onClick: () => void this.install() },
      data: UPDATE_TOAST_DATA,
    });
  }

  private setState(installing: boolean, phase: UpdatePhase): void {
    runInAction(() => {
      this.isInstalling = installing;
      this.updatePhase = phase;
    });
  }
}
