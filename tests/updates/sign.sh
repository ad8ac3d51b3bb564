#!/usr/bin/env bash
# Signs a file with a test key and prints the base64 of the .minisig, as a
# manifest carries it:  sign.sh KEY FILE [minisign flags, e.g. -l for the legacy form]
set -euo pipefail
key=$1 file=$2
shift 2
minisign -S "$@" -s "$key" -m "$file" -x "$file.minisig" -t "quorvane update test" </dev/null >/dev/null
base64 -w0 "$file.minisig"
