#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: asks apt only for what is missing. Extra package names may be given
# (scripts/package.sh adds the package checkers).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev fonts-ipafont-gothic python3-fonttools
  libopenal-dev libsndfile1-dev nlohmann-json3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 mesa-utils xvfb xauth
  desktop-file-utils appstream
  clang libclang-rt-14-dev
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && ${cmd[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
"${cmd[@]}"
