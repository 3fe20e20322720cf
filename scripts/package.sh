#!/usr/bin/env bash
# Builds the release build, makes the .deb with CPack and checks it the way Debian does:
# lintian on the package, desktop-file-validate on the menu entry, appstreamcli on the
# metainfo. Prints what the installed game is made of. The .deb lands in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh lintian
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTW_BUILD_TESTS=OFF -DTW_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)"
(cd build/release && rm -f tumbleweld_*.deb && cpack -G DEB)
deb=$(ls build/release/tumbleweld_*.deb)

echo "== lintian"
lintian --fail-on error,warning "$deb"
echo "== desktop-file-validate"
desktop-file-validate content/desktop/com.quorvin.Tumbleweld.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net content/desktop/com.quorvin.Tumbleweld.metainfo.xml

echo "== installed size"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
size() { du -cb "$@" | tail -1 | cut -f1; }
bin=$(size "$tree"/usr/games/tumbleweld)
font=$(size "$tree"/usr/share/tumbleweld/fonts)
sounds=$(size "$tree"/usr/share/tumbleweld/sounds)
art=$(size "$tree"/usr/share/tumbleweld/art)
data=$(size "$tree"/usr/share/tumbleweld/stages "$tree"/usr/share/tumbleweld/texts \
  "$tree"/usr/share/tumbleweld/credits)
total=$((bin + font + sounds + art + data))
printf '%-24s %9d bytes\n' binary "$bin" font "$font" sounds "$sounds" "baked art" "$art" \
  "stages, texts, credits" "$data"
printf '%-24s %9d bytes (%s MiB)\n' "binary, content and font" "$total" \
  "$(awk -v t="$total" 'BEGIN { printf "%.2f", t / 1048576 }')"
printf '%-24s %9d bytes\n' "whole package, unpacked" "$(size "$tree")"
echo "$deb"
