#!/usr/bin/env bash
# The captions that the window manager shows, under a real X server: the main
# window's, a dialog's and a message box's, each exactly as the program names
# it (the window system adds nothing to them).
# Usage: window-titles.sh PROGRAM DATABASE
set -euo pipefail
. "$(dirname "$0")/x-session.sh"
run_session "$1" "$2" 100 100 <<'SESSION'
QT_QPA_PLATFORM=xcb ./quorvalint >/dev/null 2>&1 &
pid=$!
trap 'kill $pid $wm 2>/dev/null || true' EXIT
# The visible window of the program whose caption, as the window manager
# shows it (_NET_WM_NAME), begins with $1; that caption must be $1 exactly.
find_window() {
  local w name
  for _ in $(seq 50); do
    for w in $(xdotool search --pid "$pid" --onlyvisible --name . 2>/dev/null); do
      name=$(xprop -id "$w" -notype _NET_WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//')
      case "$name" in
        "$1") echo "$w"; return ;;
        "$1"*) echo "the window captioned \"$1\" shows \"$name\"" >&2; exit 1 ;;
      esac
    done
    sleep 0.1
  done
  echo "no window captioned \"$1\"" >&2
  exit 1
}
main=$(find_window Quorvalint)
xdotool windowactivate --sync "$main" key F9
settings=$(find_window Settings)
xdotool windowactivate --sync "$settings" key Return
# No help file beside the program: the command says so in a box.
xdotool windowactivate --sync "$main" key F1
box=$(find_window 'Error!')
xdotool windowactivate --sync "$box" key Return
xdotool windowactivate --sync "$main" key alt+F4
wait "$pid"
SESSION
