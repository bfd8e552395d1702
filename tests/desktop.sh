#!/usr/bin/env bash
# Runs the window tests that need a real X screen: a virtual one of the given
# size (WxH), managed by openbox or by no window manager ("none"), then the
# test binary on it.
# Usage: desktop.sh WxH openbox|none TEST_BINARY GTEST_FILTER
set -euo pipefail
size=$1
manager=$2
binary=$3
filter=$4

work=$(mktemp -d)
xvfb=
wm=
lock="${TMPDIR:-/tmp}/zelvano-xvfb.lock"
cleanup() {
    set +e
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    # A server removes its lock file and socket as it ends: no other starts
    # meanwhile, or it could take the number and lose them.
    exec 9>"$lock"
    flock 9
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
# Servers side by side must not share a number. A server that picks its
# own (-displayfd) probes those of the others and, where one is too busy to
# answer in time, takes it for stale and removes its socket: a window
# manager then finds no display there. So each gets a number of its own
# that no socket or lock file names, chosen, and the server started or
# ended, only while this lock is held (the server itself does not inherit
# it).
exec 9>"$lock"
flock 9
number=
for n in $(seq 50 250); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        number=$n
        break
    fi
done
[ -n "$number" ] || { echo "no free display number" >&2; exit 1; }
# Its framebuffer, a file in the work folder, is the screen as the windows
# painted it, for the tests that judge pixels. It names its display once it
# takes connections. It must not reset when its last client leaves: a reset
# drops every connection still being set up, so a window manager slow to
# start under load would lose its own to the first probe below that ends.
Xvfb ":$number" -displayfd 3 -noreset -screen 0 "${size}x24" -fbdir "$work" -nolisten tcp 3>"$work/display" 9>&- \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 ready <"$work/display" || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec 9>&-
export DISPLAY=":$number"

if [ "$manager" = openbox ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    # A window manager manages windows once it names its own check window on
    # the root window.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        echo "openbox did not start on $DISPLAY" >&2
        cat "$work/openbox.log" "$work/xvfb.log" >&2
        exit 1
    fi
fi

export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work}"
export ZELVANO_DESKTOP_FRAMEBUFFER="$work/Xvfb_screen0"
QT_QPA_PLATFORM=xcb ZELVANO_DESKTOP_WM="$manager" "$binary" --gtest_filter="$filter"
