#!/bin/sh
# The real program under the test's X display: the idle table, then the start-up figures.
#   jass_program.sh JASS SHOT_DIR
set -eu
jass=$1
shots=$2
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$shots"

# Without a display: one clear line and status 1.
set +e
msg=$(env -u DISPLAY "$jass" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "no display: status $status"; exit 1; }
echo "$msg" | grep -q "X11 or XWayland display is needed" || { echo "no display: $msg"; exit 1; }

# Start-up to the first drawn idle frame.
JASS_EXIT_AFTER_FIRST_FRAME=1 "$jass" | tee "$shots/startup.txt"
grep -q "start-up:" "$shots/startup.txt"

# The idle table on screen, shot from the X root window.
if command -v xdotool >/dev/null && command -v import >/dev/null; then
    "$jass" &
    pid=$!
    win=""
    for _ in $(seq 1 100); do
        win=$(xdotool search --onlyvisible --pid "$pid" --name "^Jass$" 2>/dev/null | tail -n 1) || true
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { kill "$pid"; echo "no main window"; exit 1; }
    sleep 3
    import -window root "$shots/idle.png"
    # Ctrl+Q quits.
    xdotool windowfocus "$win" 2>/dev/null || true
    sleep 0.3
    xdotool key ctrl+q
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "Ctrl+Q did not quit"; exit 1; fi
    wait "$pid" || true
    pid=""
    # Closing idle writes no game.
    if [ -d "$XDG_DATA_HOME/jass" ] && find "$XDG_DATA_HOME/jass" -name '*.jss' | grep -q .; then
        echo "a game was written"; exit 1
    fi
fi
echo ok
