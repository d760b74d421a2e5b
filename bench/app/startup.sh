#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the program offscreen: milliseconds from process start to the first
# frame of the main window, and resident memory after IDLE seconds of idling.
# Each run gets its own HOME/XDG_* folders, so it never meets a running
# instance and starts from an empty state.
#   bench/app/startup.sh [path/to/ombrel-desk] [runs] [idle seconds]
set -euo pipefail
bin="${1:-build/host/src/app/ombrel-desk}"
runs="${2:-7}"
idle="${3:-5}"
[ -x "$bin" ] || { echo "no program at $bin" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

frames=()
rss=()
for i in $(seq "$runs"); do
    home="$work/run$i"
    mkdir -p "$home/run" && chmod 700 "$home/run"
    log="$work/run$i.log"
    launched=$(date +%s%3N)
    env HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run" \
        QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="ombrel.startup.debug=true" \
        "$bin" >"$log" 2>&1 &
    pid=$!
    sleep "$idle"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "run $i: the program ended early:" >&2
        cat "$log" >&2
        exit 1
    fi
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Wall clock at the first frame, against the moment this script launched it.
    at=$(sed -n 's/.*first frame: .* at \([0-9]*\) ms since epoch.*/\1/p' "$log" | head -n1)
    [ -n "$at" ] || { echo "run $i: no first-frame line" >&2; cat "$log" >&2; exit 1; }
    frame=$((at - launched))
    frames+=("$frame")
    rss+=("$kb")
    printf 'run %d: first frame %d ms, idle RSS %.1f MiB\n' "$i" "$frame" "$(echo "$kb / 1024" | bc -l)"
done

f=$(printf '%s\n' "${frames[@]}" | median)
r=$(printf '%s\n' "${rss[@]}" | median)
printf 'median over %d runs: first frame %s ms (target < 300), idle RSS after %ss %.1f MiB (target < 100)\n' \
    "$runs" "$f" "$idle" "$(echo "$r / 1024" | bc -l)"
