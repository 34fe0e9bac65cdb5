#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, test and benchmark ostrel-tui.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config ca-certificates
  libboost1.81-dev libcurl4-openssl-dev nlohmann-json3-dev libtomlplusplus-dev
  libcli11-dev libfmt-dev libutf8proc-dev libtermkey-dev libncurses-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libvterm-dev libbenchmark-dev libsimdjson-dev
  tmux lld ccache clang-format
  libclang-rt-14-dev  # libFuzzer's runtime for the fuzz targets (fuzz/)
  # The manual page's and the bash completion's tests; dpkg-shlibdeps for `cpack -G DEB`.
  groff-base bash-completion dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# libboost1.81-dev conflicts with libboost-dev (1.74); never pull the latter in.
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
echo "installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
