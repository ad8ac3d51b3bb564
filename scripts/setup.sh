#!/usr/bin/env bash
# Installs what is missing, builds, then runs the program or every test suite.
#   scripts/setup.sh run [document.qvn ...]
#   scripts/setup.sh test
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
MODE=${1:-}
shift || true
case "$MODE" in run|test|build) ;; *) echo "usage: $0 run [document.qvn ...] | test" >&2; exit 2 ;; esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local wanted=() missing=()
  while read -r kind name; do
    case "$kind" in build) wanted+=("$name") ;; test) [ "$MODE" = test ] && wanted+=("$name") ;; esac
  done < <(grep -v '^#' scripts/debian-packages.txt)
  command -v node >/dev/null 2>&1 || wanted+=(nodejs npm)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing Debian packages: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  local major minor
  IFS=. read -r major minor _ < <(node --version | tr -d v)
  if [ "$major" -lt 20 ] || { [ "$major" -eq 20 ] && [ "$minor" -lt 19 ]; }; then
    echo "Node.js 20.19 or newer is needed to build the interface (found $(node --version))." >&2
    exit 1
  fi
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel
}

# How long each fuzz target ran and how many inputs it tried, from ctest's log.
fuzz_summary() {
  awk '/Testing: fuzz\./ { name = $NF } /^Done [0-9]+ runs in/ { print "   " name ": " $2 " inputs in " $5 " s" }' "$1"
}

install_packages
command -v ninja >/dev/null 2>&1 || as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ninja-build

case "$MODE" in
  build)
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release ;;
  run)
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF
    exec build/release/quorvane "$@" ;;
  test)
    configure_and_build build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TEST_HOOKS=ON
    status=0
    echo "== host suites (ctest)"
    ctest --test-dir build/test --output-on-failure --timeout 300 -j"$(nproc)" || status=1
    echo "== host suites under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)"
    # clang, for libFuzzer; the interface is the one build/test built.
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TEST_HOOKS=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUORVANE_FUZZ=ON \
      -DQUORVANE_INTERFACE_DIST="$ROOT/build/test/interface-dist"
    ctest --test-dir build/asan --output-on-failure --timeout 300 -j"$(nproc)" -LE fuzz || status=1
    echo "== fuzz targets (each for a bounded time; findings stay in build/asan/tests/fuzz)"
    ctest --test-dir build/asan --output-on-failure -j"$(nproc)" -L fuzz || status=1
    fuzz_summary build/asan/Testing/Temporary/LastTest.log
    echo "== interface suites (vitest)"
    npx vitest run || status=1
    echo "== end-to-end suites"
    QUORVANE_BINARY="$ROOT/build/test/quorvane" node --test --test-concurrency=1 tests/e2e/ || status=1
    exit $status ;;
esac
