#!/usr/bin/env bash
# A private CUPS scheduler for the tests and benchmarks: its own folder, a
# Unix socket, no system printer, and a capture backend that keeps each job.
#   private-cupsd.sh start FOLDER   start it (FOLDER must be new or empty)
#   private-cupsd.sh stop FOLDER    stop it
# After start, clients use CUPS_SERVER=FOLDER/run/cups.sock. Two queues exist:
#   Capture  shown as "  Receipt Raw  ", the default, ready
#   Paused   shown as "Paused One", stopped (it keeps the jobs it accepts)
# Jobs arrive as FOLDER/out/job-N.data and FOLDER/out/job-N.meta.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ACTION=${1:-}
R=${2:-}
[ -n "$R" ] || { echo "usage: $0 start|stop FOLDER" >&2; exit 2; }

wait_for() {  # tries (tenths of a second), command...
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

scheduler_running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

start() {
  command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] || { echo "cupsd is not installed" >&2; exit 1; }
  mkdir -p "$R"
  R=$(cd "$R" && pwd)
  mkdir -p "$R"/etc "$R"/spool "$R"/tmp "$R"/cache "$R"/state "$R"/log "$R"/run "$R"/out "$R"/lib/backend "$R"/home
  for d in filter cgi-bin daemon notifier monitor driver; do ln -sfn "/usr/lib/cups/$d" "$R/lib/$d"; done
  # The backend runs as root only when it is root's and closed to others.
  install -m 0700 "$HERE/capture-backend" "$R/lib/backend/capture"
  chmod 0777 "$R/out"

  cat > "$R/etc/cupsd.conf" <<CONF
Listen $R/run/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  cat > "$R/etc/cups-files.conf" <<CONF
ServerRoot $R/etc
RequestRoot $R/spool
TempDir $R/tmp
CacheDir $R/cache
StateDir $R/state
ServerBin $R/lib
DataDir /usr/share/cups
AccessLog $R/log/access_log
ErrorLog $R/log/error_log
PageLog $R/log/page_log
SystemGroup root
CONF

  /usr/sbin/cupsd -f -c "$R/etc/cupsd.conf" -s "$R/etc/cups-files.conf" \
    </dev/null >"$R/log/cupsd.out" 2>&1 &
  echo $! > "$R/cupsd.pid"

  export CUPS_SERVER="$R/run/cups.sock" HOME="$R/home"
  unset LPDEST PRINTER
  if ! wait_for 100 scheduler_running; then
    echo "the private cupsd did not start:" >&2
    cat "$R/log/cupsd.out" "$R/log/error_log" >&2 2>/dev/null || true
    exit 1
  fi
  lpadmin -p Capture -E -v capture:/capture -D '  Receipt Raw  '
  lpadmin -d Capture
  lpadmin -p Paused -E -v capture:/paused -D 'Paused One'
  cupsdisable Paused
}

stop() {
  local pid
  pid=$(cat "$R/cupsd.pid" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null || true
  wait_for 100 bash -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
  rm -f "$R/cupsd.pid"
}

case "$ACTION" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop FOLDER" >&2; exit 2 ;;
esac
