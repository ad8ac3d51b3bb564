// The start-up chain below the page's root (which has shown the window): the
// store, the shortcut registry, then the root view, which draws nothing until
// the settings are in. The shell's code is not needed for that first commit:
// it loads while the settings do.
import { observer } from 'mobx-react-lite';
import { exposeForTests, isNativeShell } from '../core/host';
import { releaseDocument } from '../core/release-document';
import { RootStore } from '../core/root-store';
import { RootStoreProvider, useRootStore } from '../core/root-store-context';
import { createStackStore } from '../stack/store/stack-store';
import { HotkeysProvider } from '../input/HotkeysProvider';
import { installCloseHandshake } from '../system/closeHandshake';
import { once, useLoadedAtCommit } from './loadedCode';

const loadShell = once(() => import('./AppShell').then((code) => code.ShellWithToasts));

/** A root store with every layer's members plugged in. */
export const createAppStore = (): RootStore => new RootStore({ createStack: createStackStore });

/** Created when the interface loads; its settings start loading at once. */
const store = createAppStore();
exposeForTests('store', store);

/**
 * Before the window closes, the editor's text, what the document's file lacks and the secrets
 * are written; a document that cannot be written keeps the window unless the user lets it go.
 */
if (isNativeShell()) {
  void installCloseHandshake(async (hold) => {
    store.commands.commitPendingEdits();
    const released = await releaseDocument(store, hold);
    await store.configuration.secretsSettled();
    return released;
  }).catch((error) => console.error(error));
}

export const AppRoot = observer(function AppRoot() {
  const { configuration } = useRootStore();
  // The shell's code is asked for as the first commit lands.
  const Shell = useLoadedAtCommit(loadShell);
  if (!configuration.isConfigLoaded || Shell === null) return null;
  return <Shell />;
});

export function App({ rootStore = store }: { rootStore?: RootStore }) {
  return (
    <RootStoreProvider store={rootStore}>
      <HotkeysProvider>
        <AppRoot />
      </HotkeysProvider>
    </RootStoreProvider>
  );
}
