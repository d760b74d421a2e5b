#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the program against the floor: runs the program and a bare Qt
# Quick window (one Window, one Text, compiled QML, the same Qt) in turns and
# prints, for each, the milliseconds from launch to the first frame and the
# resident memory IDLE seconds after it; then the ratios. With a display
# (xcb), the program's window is then closed to the tray and its resident
# memory measured again IDLE seconds later.
#
#   bench/app/startup.sh PROGRAM BARE [runs] [idle seconds]
#
# The scene graph is Qt's default; QT_QUICK_BACKEND=software selects the
# software one, QT_QPA_PLATFORM the platform (default: xcb when DISPLAY is
# set, else offscreen). Each run gets its own HOME/XDG_* folders, so it never
# meets a running instance and starts from an empty state; only the cache
# folder (where Mesa keeps compiled shaders) stays with each program from run
# to run, as it does on a user's machine, after one warm-up run of each that
# is not counted.
set -euo pipefail
bin="${1:-build/release/src/app/ombrel-desk}"
bare="${2:-build/release/bench/app/bench_bare_window}"
runs="${3:-7}"
idle="${4:-3}"
[ -x "$bin" ] || { echo "no program at $bin" >&2; exit 2; }
[ -x "$bare" ] || { echo "no bare window at $bare" >&2; exit 2; }
if [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if [ -n "${DISPLAY:-}" ]; then QT_QPA_PLATFORM=xcb; else QT_QPA_PLATFORM=offscreen; fi
fi
export QT_QPA_PLATFORM
tray=0
[ "$QT_QPA_PLATFORM" = xcb ] && command -v xdotool >/dev/null && command -v wmctrl >/dev/null && tray=1

work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# fail MESSAGE LOG: ends the measured process and the script.
fail() { echo "$1" >&2; cat "$2" >&2; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }

# measure NAME BINARY RUN: prints "frame_ms rss_kb tray_kb" (tray_kb 0 when not measured).
measure() {
    local name="$1" program="$2" run="$3"
    local home="$work/$name$run" log="$work/$name$run.log"
    mkdir -p "$home/run" && chmod 700 "$home/run"
    mkdir -p "$work/cache-$name"
    local launched
    launched=$(date +%s%3N)
    env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$work/cache-$name" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run" \
        QT_LOGGING_RULES="ombrel.startup.debug=true" \
        "$program" >"$log" 2>&1 &
    pid=$!
    local at="" waited=0
    while [ -z "$at" ] && [ "$waited" -lt 200 ]; do
        sleep 0.05
        waited=$((waited + 1))
        at=$(sed -n 's/.*first frame: .* at \([0-9]*\) ms since epoch.*/\1/p' "$log" | head -n1)
        kill -0 "$pid" 2>/dev/null || break
    done
    [ -n "$at" ] || fail "$name run $run: no first frame" "$log"
    sleep "$idle"
    kill -0 "$pid" 2>/dev/null || fail "$name run $run: ended early" "$log"
    local kb tray_kb=0
    kb=$(rss_kb "$pid")
    if [ "$name" = desk ] && [ "$tray" = 1 ]; then
        local id
        id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            wmctrl -i -c "$(printf '0x%08x' "$id")"
            sleep "$idle"
            kill -0 "$pid" 2>/dev/null || fail "$name run $run: ended when closed" "$log"
            # Only a window that really went away gives a tray figure.
            if [ -z "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; then
                tray_kb=$(rss_kb "$pid")
            else
                echo "$name run $run: the window did not close (no window manager?); no tray figure" >&2
            fi
        fi
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    echo "$((at - launched)) $kb $tray_kb"
}

echo "platform $QT_QPA_PLATFORM, scene graph ${QT_QUICK_BACKEND:-default}, $runs runs, RSS after ${idle}s idle"
: >"$work/desk" && : >"$work/bare" && : >"$work/ratio"
measure desk "$bin" 0 >/dev/null
measure bare "$bare" 0 >/dev/null
for i in $(seq "$runs"); do
    # Alternate which goes first, so neither always meets a warmer cache.
    if [ $((i % 2)) -eq 1 ]; then
        d=$(measure desk "$bin" "$i"); b=$(measure bare "$bare" "$i")
    else
        b=$(measure bare "$bare" "$i"); d=$(measure desk "$bin" "$i")
    fi
    echo "$d" >>"$work/desk"
    echo "$b" >>"$work/bare"
    read -r df dk dt <<<"$d"
    read -r bf bk _ <<<"$b"
    awk -v a="$df" -v b="$bf" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/ratio"
    tray_text=""
    [ "$dt" != 0 ] && tray_text=", in the tray $(mib "$dt") MiB"
    printf 'run %d: program %d ms, %s MiB%s | bare %d ms, %s MiB\n' \
        "$i" "$df" "$(mib "$dk")" "$tray_text" "$bf" "$(mib "$bk")"
done

df=$(cut -d' ' -f1 "$work/desk" | median)
dk=$(cut -d' ' -f2 "$work/desk" | median)
dt=$(cut -d' ' -f3 "$work/desk" | median)
bf=$(cut -d' ' -f1 "$work/bare" | median)
bk=$(cut -d' ' -f2 "$work/bare" | median)
ratio=$(median <"$work/ratio")
echo "median first frame: program $df ms, bare window $bf ms"
echo "median RSS after ${idle}s idle: program $(mib "$dk") MiB, bare window $(mib "$bk") MiB"
awk -v r="$ratio" 'BEGIN { printf "first frame ratio (median of pairs): %.2f x (target <= 1.15)\n", r }'
awk -v a="$dk" -v b="$bk" 'BEGIN { printf "RSS: %+.1f MiB over the bare window, %.2f x (target <= +15 MB)\n", (a - b) / 1024, a / b }'
if [ "$dt" != 0 ]; then
    awk -v a="$dt" -v b="$bk" 'BEGIN { printf "RSS in the tray: %.1f MiB, %+.1f MiB against the bare window idle (target: below it)\n", a / 1024, (a - b) / 1024 }'
fi
