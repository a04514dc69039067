#!/bin/sh
# The real program under the test's X display: no display, the start-up
# figures, the idle table, a Schieber trick played by clicks, every logo.
#   jass_program.sh JASS CLICK_POINTS SHOT_DIR
set -eu
jass=$1
probe=$2
shots=$3
home=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$shots"
# Fast animations; the Weis question is answered by itself.
printf '[Global]\nAnimationSpeed=10\n[Rules]\nSchieberAutoSuit=1\n' >"$XDG_CONFIG_HOME/jass.conf"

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

command -v xdotool >/dev/null && command -v import >/dev/null || { echo "no xdotool or import: skipped the clicks"; exit 0; }
pyth=/usr/bin/python3
[ -x "$pyth" ] || pyth=python3

# Where the program draws the logos, the trump choices and the hand's slots.
points="$shots/points.txt"
"$probe" >"$points" || true
grep -q "^logo 0 " "$points" || { echo "no click points"; cat "$points"; exit 1; }
point() { grep "^$1 $2 " "$points" | head -n 1 | cut -d' ' -f3,4; }

"$jass" 2>"$shots/stderr.txt" &
pid=$!
# The main window, not the start-up picture (640 wide), which goes once the table is ready.
win=""
for _ in $(seq 1 150); do
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "^Jass$" 2>/dev/null); do
        width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
        [ -n "$width" ] && [ "$width" -ge 700 ] && win=$w
    done
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "no main window"; exit 1; }
click() {
    # shellcheck disable=SC2086
    xdotool mousemove --window "$win" $1 click 1
    sleep "${2:-0.4}"
}
shot() { import -window "$win" "$shots/$1.png"; }
# Pixels that differ between two shots inside a box: x0 y0 x1 y1 as
# hundredths of the shot's width and height.
changed() {
    "$pyth" - "$shots/$1.png" "$shots/$2.png" "$3" "$4" "$5" "$6" <<'PY'
import sys
try:
    import cairo
except ImportError:
    print(99999); sys.exit(0)
a = cairo.ImageSurface.create_from_png(sys.argv[1])
b = cairo.ImageSurface.create_from_png(sys.argv[2])
w, h = min(a.get_width(), b.get_width()), min(a.get_height(), b.get_height())
x0, y0, x1, y1 = (int(v) for v in sys.argv[3:7])
x0, x1 = x0 * w // 100, x1 * w // 100
y0, y1 = y0 * h // 100, y1 * h // 100
da, db, s = a.get_data(), b.get_data(), a.get_stride()
n = 0
for y in range(y0, y1, 2):
    for x in range(x0, x1, 2):
        i = y * s + x * 4
        if sum(abs(da[i + k] - db[i + k]) for k in range(3)) > 60:
            n += 1
print(n)
PY
}
# Shoots NAME once the table stands still (two shots a second apart agree).
still() {
    shot "$1"
    for _ in $(seq 1 20); do
        sleep 1
        shot still
        [ "$(changed "$1" still 0 0 100 100)" -lt 20 ] && return 0
        cp "$shots/still.png" "$shots/$1.png"
    done
}
sleep 2
still idle

# Schieber: the logo, a trump, then the hand's cards from the left until one
# is taken (the others are not playable or not asked for).
click "$(point logo 0)" 5
shot dealt
[ "$(changed idle dealt 15 66 85 81)" -gt 200 ] || { echo "the Schieber logo started nothing"; exit 1; }
click "$(point trump 0)" 2
shot trump
for i in 0 1 2 3 4 5 6 7 8; do
    click "$(point slot $i)" 0.6
done
sleep 3
shot trick
[ "$(changed trump trick 15 78 88 100)" -gt 200 ] || { echo "no card left the hand"; exit 1; }
[ "$(changed trump trick 29 32 70 68)" -gt 200 ] || { echo "nothing reached the trick"; exit 1; }

# Esc goes back to the idle table.
xdotool key --window "$win" Escape
sleep 2
still back
[ "$(changed idle back 15 66 85 81)" -lt 200 ] || { echo "Esc did not bring the idle table"; exit 1; }

# Each local game's logo starts its game.
for t in 1 2 3; do
    click "$(point logo $t)" 4
    shot "game$t"
    [ "$(changed idle game$t 15 66 85 81)" -gt 200 ] || { echo "logo $t started nothing"; exit 1; }
    xdotool key --window "$win" Escape
    sleep 2
    still "idle$t"
done

kill -0 "$pid" 2>/dev/null || { echo "the program ended"; cat "$shots/stderr.txt"; exit 1; }
# Ctrl+Q quits.
xdotool key --window "$win" ctrl+q 2>/dev/null || true
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "Ctrl+Q did not quit"; exit 1; fi
wait "$pid" || true
pid=""
echo ok
