#!/usr/bin/env bash
# The floor: `lp -d Capture` of one file, once per round, each round timed
# until the capture backend has written the job. Prints one figure a line, in
# microseconds. CUPS_SERVER names the private scheduler.
#   floor.sh FILE OUT-FOLDER ROUNDS FIRST-JOB
set -euo pipefail
FILE=$1 OUT=$2 ROUNDS=$3 JOB=$4
for _ in $(seq "$ROUNDS"); do
  start=$(date +%s%N)
  lp -d Capture "$FILE" >/dev/null
  until [ -e "$OUT/job-$JOB.meta" ]; do sleep 0.002; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
  JOB=$((JOB + 1))
done
