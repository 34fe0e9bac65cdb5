#!/usr/bin/env bash
# Installs a built package into a fresh Debian 12 root and runs it there, as a user of a new
# machine would: `apt-get install ./PACKAGE.deb` (apt brings in the dependencies the package
# names), `ostrel-tui --version`, and `ostrel-tui --once` against a fake Yahoo server on this
# machine that serves a recorded reply (the root shares the network with its host).
#
#   scripts/check-deb.sh PACKAGE.deb [WORK_DIR]
#
# Run as root. WORK_DIR (default build/deb-check) keeps a pristine root made once with
# debootstrap (minbase) and, for every run, a copy of it that the package is installed into.
# DEBIAN_MIRROR names the mirror (default: the first one apt on this machine uses).
set -euo pipefail

deb=$(realpath "$1")
work=$(realpath -m "${2:-build/deb-check}")
here=$(cd "$(dirname "$0")/.." && pwd)
fixture=$here/tests/fixtures/real/yahoo-chart-AAPL-1d-2024-10-01-to-10-11.json

default_mirror() {
  { grep -rhoE '(URIs:|^deb) +https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list \
    /etc/apt/sources.list.d 2>/dev/null || true; } | awk '{print $2}' | head -n 1
}
mirror=${DEBIAN_MIRROR:-$(default_mirror)}
mirror=${mirror:-http://deb.debian.org/debian}

if [[ ! -x $work/pristine/usr/bin/apt-get ]]; then
  echo "== debootstrap bookworm from $mirror" >&2
  rm -rf "$work/pristine"
  debootstrap --variant=minbase bookworm "$work/pristine" "$mirror" >&2
fi

root=$work/root
rm -rf "$root"
cp -a "$work/pristine" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

server_pid=
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
  umount "$root/proc" 2>/dev/null || true
}
trap cleanup EXIT
mount -t proc proc "$root/proc"

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== dependencies the package declares" >&2
dpkg-deb -f "$deb" Depends Recommends Suggests >&2
echo "== apt-get install ./$(basename "$deb")" >&2
in_root apt-get update -q >&2
in_root apt-get install -y -q "/tmp/$(basename "$deb")" >&2

# The fake Yahoo server: the recorded AAPL chart for every chart request, on a free port.
port_file=$(mktemp)
python3 - "$fixture" "$port_file" <<'PY' &
import http.server, sys
body = open(sys.argv[1], "rb").read()
class Chart(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Chart)
open(sys.argv[2], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
server_pid=$!
for _ in $(seq 50); do [[ -s $port_file ]] && break; sleep 0.1; done
port=$(cat "$port_file")
rm -f "$port_file"

fails=0
expect() {
  local want=$1
  shift
  local got
  got=$(in_root "$@" 2>&1) || true
  if [[ $got == "$want" ]]; then
    echo "ok: $*" >&2
  else
    echo "FAIL: $*"$'\n'"  got:  $got"$'\n'"  want: $want" >&2
    fails=1
  fi
}
fake=(YAHOO_API_URL=http://127.0.0.1:$port no_proxy=127.0.0.1,localhost)
expect "ostrel-tui $(dpkg-deb -f "$deb" Version)" ostrel-tui --version
expect "AAPL         227.55 USD -0.24 (-0.11%)  [10 candles]" env "${fake[@]}" ostrel-tui --once AAPL
expect '{"symbol":"AAPL","price":227.55,"currency":"USD","change":-0.24,"change_pct":-0.1054,"prev_close":227.79,"candles":10,"time":"2024-10-11T13:30:00Z","error":null}' \
  env "${fake[@]}" ostrel-tui --once --format json AAPL
for file in /usr/share/man/man1/ostrel-tui.1 /usr/share/bash-completion/completions/ostrel-tui \
  /usr/share/zsh/vendor-completions/_ostrel-tui /usr/share/fish/vendor_completions.d/ostrel-tui.fish; do
  expect "$file" ls "$file"
done
exit $fails
