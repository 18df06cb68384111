# Shared by the scripts that run the real program under a real X server and
# window manager. Sourced; each function ends the script on failure.

# run_session PROGRAM DATABASE LEFT TOP SCRIPT: runs SCRIPT (bash, read from
# standard input) under Xvfb with openbox in a folder of its own that holds
# the program, its database and settings with the window at LEFT, TOP. The
# script starts in that folder with these functions defined.
run_session() {
  local dir
  dir=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$dir'" EXIT
  cp "$1" "$dir/quorvalint"
  cp "$2" "$dir/quorvalint.dat"
  printf '[Quorvalint]\nLeft=%s\nTop=%s\nTooltip=0\nEnglish=1\n' "$3" "$4" >"$dir/quorvalint.ini"
  {
    echo 'set -euo pipefail'
    declare -f first_window
    echo 'cd "$1"'
    echo 'openbox >/dev/null 2>&1 &'
    echo 'wm=$!'
    echo 'trap '"'"'kill $wm 2>/dev/null || true'"'"' EXIT'
    # A window mapped while the window manager is still starting may never
    # be shown by it: the program starts once the manager has announced itself.
    echo 'for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done'
    cat
  } >"$dir/session.sh"
  xvfb-run -a -s "-screen 0 1600x1000x24" bash "$dir/session.sh" "$dir"
}

# first_window PID: the first visible window of the program PID, waited for
# up to 5 s.
first_window() {
  local window
  for _ in $(seq 50); do
    window=$(xdotool search --pid "$1" --onlyvisible --name . 2>/dev/null | head -1) && [ -n "$window" ] &&
      { echo "$window"; return; }
    sleep 0.1
  done
  echo "no window" >&2
  exit 1
}
