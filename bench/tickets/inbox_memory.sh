#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory of the program signed in to an organisation of 10,000
# tickets with the inbox open and idle, against the bare Qt Quick window of
# bench/app. Drives the program through the accessibility tree, so it runs
# in a desktop session with an accessibility bus (for example under
# /work/shared/tools/desktop, or any X session with at-spi):
#
#   bench/tickets/inbox_memory.sh build/release/src/app/ombrel-desk \
#       build/release/bench/app/bench_bare_window build/release/devserver/ombrel-devserver [idle seconds=10]
#
# Prints both figures and the difference (goal: within +40 MB). Exit status 1
# when a step did not happen (no sign-in page, no inbox). As in
# bench/app/startup.sh, each program keeps its cache folder (where Mesa keeps
# the shaders it compiled) from one uncounted warm-up run to the measured one,
# as on a user's machine; everything else starts empty.
set -euo pipefail
desk="${1:-build/release/src/app/ombrel-desk}"
bare="${2:-build/release/bench/app/bench_bare_window}"
server="${3:-build/release/devserver/ombrel-devserver}"
idle="${4:-10}"
atspi="${ATSPI:-/usr/bin/python3 /work/shared/tools/atspi.py}"
for b in "$desk" "$bare" "$server"; do [ -x "$b" ] || { echo "no program at $b" >&2; exit 2; }; done

work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
# fresh_env NAME CACHE: an empty home of its own, the cache folder CACHE kept.
fresh_env() {
    local home="$work/$1"
    mkdir -p "$home/run" "$work/$2" && chmod 700 "$home/run"
    echo HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$work/$2" XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$home/run"
}

port=$((20000 + RANDOM % 20000))
"$server" --port "$port" --data "$work/server" --seed demo --tickets 10000 >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do grep -q "listening on" "$work/server.log" && break; sleep 0.1; done
grep -q "listening on" "$work/server.log" || { echo "the dev server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# The sign-in page opens "in the browser": a stand-in records the address.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$1" >> "$OPENED"\n' >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# desk_kb RUN: signs in as the demo agent in a fresh home, opens "Tickets",
# waits IDLE seconds and prints the program's resident memory in KiB.
desk_kb() {
    local deskenv opened="$work/opened$1" callback deskpid kb
    # stop MESSAGE: ends this run's program and the run.
    stop() { echo "$1" >&2; kill "$deskpid" 2>/dev/null; return 1; }
    deskenv=$(fresh_env "desk$1" cache-desk)
    env $deskenv OPENED="$opened" PATH="$work/bin:$PATH" OMBREL_IDENTITY_URL="http://127.0.0.1:$port" \
        "$desk" >"$work/desk$1.log" 2>&1 &
    deskpid=$!
    pids+=($deskpid)
    $atspi press "Sign In" >/dev/null || { cat "$work/desk$1.log" >&2; stop "no Sign In"; return 1; }
    for _ in $(seq 100); do [ -s "$opened" ] && break; sleep 0.1; done
    [ -s "$opened" ] || { stop "the sign-in page was not opened"; return 1; }
    callback=$(/usr/bin/python3 - "$(head -1 "$opened")" <<'PY'
import sys, re, urllib.parse, http.client
u = urllib.parse.urlsplit(sys.argv[1])
c = http.client.HTTPConnection(u.hostname, u.port)
c.request("GET", u.path + "?" + u.query); r = c.getresponse(); page = r.read().decode()
cookie = "; ".join(h.split(";")[0] for k, h in r.getheaders() if k.lower() == "set-cookie")
hidden = re.findall(r'<input type="hidden" name="([^"]+)" value="([^"]*)">', page)
fields = dict(urllib.parse.parse_qsl(u.query))
fields.update({k: v.replace("&amp;", "&").replace("&quot;", '"') for k, v in hidden})
fields.update({"email": "demo@ombrel.test", "password": "ombrel-demo"})
c.request("POST", u.path, urllib.parse.urlencode(fields),
          {"Content-Type": "application/x-www-form-urlencoded", "Cookie": cookie})
print(c.getresponse().getheader("Location"))
PY
)
    env $deskenv PATH="$work/bin:$PATH" OMBREL_IDENTITY_URL="http://127.0.0.1:$port" "$desk" "$callback" >/dev/null 2>&1 || true
    $atspi wait "Tickets" 60 >/dev/null || { cat "$work/desk$1.log" >&2; stop "never signed in"; return 1; }
    sleep 2
    $atspi press "Tickets" >/dev/null
    $atspi wait "Filter tickets..." 30 >/dev/null || { stop "the inbox did not open"; return 1; }
    sleep "$idle"
    kill -0 "$deskpid" || { echo "the program ended" >&2; return 1; }
    kb=$(rss_kb "$deskpid")
    kill "$deskpid"; wait "$deskpid" 2>/dev/null || true
    echo "$kb"
}

# bare_kb RUN: the bare window's resident memory after IDLE seconds.
bare_kb() {
    local bareenv barepid kb
    bareenv=$(fresh_env "bare$1" cache-bare)
    env $bareenv "$bare" >"$work/bare$1.log" 2>&1 &
    barepid=$!
    pids+=($barepid)
    sleep "$idle"
    kill -0 "$barepid" || { echo "the bare window ended" >&2; cat "$work/bare$1.log" >&2; return 1; }
    kb=$(rss_kb "$barepid")
    kill "$barepid"; wait "$barepid" 2>/dev/null || true
    echo "$kb"
}

desk_kb 0 >/dev/null || exit 1
desk_kb=$(desk_kb 1) || exit 1
bare_kb 0 >/dev/null || exit 1
bare_kb=$(bare_kb 1) || exit 1

# Counted in the dev server's database, not taken on trust.
tickets=$(/usr/bin/python3 - "$work/server/devserver.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(db.execute("SELECT COUNT(*) FROM tickets t JOIN organizations o ON o.id = t.org_id"
                 " WHERE o.nick_name = 'acme'").fetchone()[0])
PY
)
[ "$tickets" = 10000 ] || { echo "acme holds $tickets tickets, not 10000" >&2; exit 1; }
echo "platform ${QT_QPA_PLATFORM:-xcb}, scene graph ${QT_QUICK_BACKEND:-default}, RSS after ${idle}s idle"
echo "organisation: acme, $tickets tickets"
echo "program with the inbox open: $(mib "$desk_kb") MiB; bare window: $(mib "$bare_kb") MiB"
awk -v a="$desk_kb" -v b="$bare_kb" 'BEGIN { printf "RSS: %+.1f MiB over the bare window (goal: within +40 MB)\n", (a - b) / 1024 }'
