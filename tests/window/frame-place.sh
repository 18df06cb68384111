#!/usr/bin/env bash
# The main window under a real X server and window manager: closed and started
# again twice, its frame comes back to the place written in the settings file;
# a stored place far off the screen brings the whole frame onto it, and that
# place is the one written back.
# Usage: frame-place.sh PROGRAM DATABASE
set -euo pipefail
. "$(dirname "$0")/x-session.sh"
run_session "$1" "$2" 300 200 <<'SESSION'
sleep 0.5
for start in 1 2; do
  QT_QPA_PLATFORM=xcb ./quorvalint >/dev/null 2>&1 &
  pid=$!
  window=$(first_window "$pid")
  sleep 0.5
  xdotool windowactivate --sync "$window" key alt+F4
  wait "$pid"
  place=$(grep -E '^(Left|Top)=' quorvalint.ini | tr '\n' ' ')
  if [ "$place" != "Left=300 Top=200 " ]; then
    echo "start $start: the window moved to $place"
    exit 1
  fi
done

# The frame's rectangle (left top right bottom) around the client window $1.
frame_of() {
  local parent
  parent=$(xwininfo -id "$1" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  xwininfo -id "$parent" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, x + w, y + h}'
}
printf '[Quorvalint]\nLeft=5000\nTop=4000\nTooltip=0\nEnglish=1\n' >quorvalint.ini
QT_QPA_PLATFORM=xcb ./quorvalint >/dev/null 2>&1 &
pid=$!
window=$(first_window "$pid")
sleep 0.5
read -r left top right bottom < <(frame_of "$window")
xdotool windowactivate --sync "$window" key alt+F4
wait "$pid"
if [ "$left" -lt 0 ] || [ "$top" -lt 0 ] || [ "$right" -gt 1600 ] || [ "$bottom" -gt 1000 ]; then
  echo "off-screen start: the frame $left,$top-$right,$bottom is not inside the screen 1600x1000"
  exit 1
fi
place=$(grep -E '^(Left|Top)=' quorvalint.ini | tr '\n' ' ')
if [ "$place" != "Left=$left Top=$top " ]; then
  echo "off-screen start: the frame stood at $left,$top, the file says $place"
  exit 1
fi
SESSION
