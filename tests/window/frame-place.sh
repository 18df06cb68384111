#!/usr/bin/env bash
# The main window under a real X server and window manager: closed and started
# again twice, its frame comes back to the place written in the settings file.
# Usage: frame-place.sh PROGRAM DATABASE
set -euo pipefail
program=$1
database=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/quorvalint"
cp "$database" "$dir/quorvalint.dat"
printf '[Quorvalint]\nLeft=300\nTop=200\nTooltip=0\nEnglish=1\n' >"$dir/quorvalint.ini"

cat >"$dir/session.sh" <<'SESSION'
set -euo pipefail
cd "$1"
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
sleep 0.5
for start in 1 2; do
  QT_QPA_PLATFORM=xcb ./quorvalint >/dev/null 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 50); do
    window=$(xdotool search --pid "$pid" --onlyvisible --name . 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "start $start: no window"; exit 1; }
  sleep 0.5
  xdotool windowactivate --sync "$window" key alt+F4
  wait "$pid"
  place=$(grep -E '^(Left|Top)=' quorvalint.ini | tr '\n' ' ')
  if [ "$place" != "Left=300 Top=200 " ]; then
    echo "start $start: the window moved to $place"
    exit 1
  fi
done
SESSION
xvfb-run -a -s "-screen 0 1600x1000x24" bash "$dir/session.sh" "$dir"
