#!/bin/bash
# Runs a command on a private D-Bus session bus, either with a Secret Service
# (an unlocked gnome-keyring of its own) or with none at all:
#   secret-service.sh keyring|none command [arguments...]
# HOME and XDG_RUNTIME_DIR should name private folders: the keyring lives there.
set -eu
mode=$1
shift
case "$mode" in
  keyring)
    exec dbus-run-session -- bash -c '
      printf quorvane | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
      keyring=$!
      trap "kill $keyring; wait $keyring 2>/dev/null" EXIT
      gdbus wait --session --timeout 10 org.freedesktop.secrets
      "$@"' secret-service "$@" ;;
  none)
    # A bus without the standard service files activates no Secret Service.
    config=$(mktemp)
    trap 'rm -f "$config"' EXIT
    grep -v standard_session_servicedirs /usr/share/dbus-1/session.conf > "$config"
    dbus-run-session --config-file="$config" -- "$@" ;;
  *)
    echo "usage: $0 keyring|none command [arguments...]" >&2
    exit 2 ;;
esac
