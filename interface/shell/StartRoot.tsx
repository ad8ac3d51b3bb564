// The page's root. Its first commit shows the window at once and asks for the
// code of the app, with its store, which it then draws: the window is shown
// before that code has been read.
import { useLayoutEffect, type ComponentType } from 'react';
import { once, useLoadedAtCommit } from './loadedCode';
import { showWindow } from './showWindow';

const loadApp = once(() => {
  // The shell's code, which the app asks for as it first commits, is fetched alongside (a
  // failure is reported there).
  import('./AppShell').catch(() => undefined);
  return import('./App').then((code) => code.App);
});

export function StartRoot({ load = loadApp }: { load?: () => Promise<ComponentType> }) {
  const App = useLoadedAtCommit(load);
  useLayoutEffect(showWindow, []);
  return App === null ? null : <App />;
}
