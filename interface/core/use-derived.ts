// A value derived from observable state, for observer components: the component
// redraws only when the derived value changes (compared by structure), not on
// every change of the state it is derived from. `deps` name what else the
// derivation reads, as for `useMemo`.
import { comparer, computed } from 'mobx';
import { useMemo, type DependencyList } from 'react';

export function useDerived<T>(derive: () => T, deps: DependencyList = []): T {
  const value = useMemo(() => computed(derive, { equals: comparer.structural }), deps);
  return value.get();
}
