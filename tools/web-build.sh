#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT

# Builds the calculator as a web page with Qt for WebAssembly (tools/qt-web.sh,
# built once and cached) and leaves in build-web/:
#   fieldcalc-VERSION-web/      index.html and what it loads, to serve as it is
#   fieldcalc-VERSION-web.zip   the same folder, zipped
#   fieldcalc-VERSION.html      the whole page in one file, which opens from disk
# With --with-bare, for bench/web_page.py, also
#   bare-web/                   an empty window of the same Qt (built once, then
#                               kept in ~/.cache/fieldcalc/)
# Needs: tools/deps.sh web, on Debian 13 or later (Qt 6.8). On Debian 12, run
#   sudo .ci/debian-release.sh trixie bash tools/web-build.sh
# which does the same in a Debian 13 chroot and leaves the same build-web/ here.
set -euo pipefail
cd "$(dirname "$0")/.."
with_bare=OFF
case "${1:-}" in
--with-bare) with_bare=ON ;;
"") ;;
*)
    echo "usage: $0 [--with-bare]" >&2
    exit 2
    ;;
esac
qt=$(bash tools/qt-web.sh)
# shellcheck source=tools/web-env.sh
. tools/web-env.sh
version=$(bash tools/version.sh)
out="build-web"
build=$out/build

mkdir -p "$out"
# A build folder made for another source folder or another Qt starts afresh.
made_for="$PWD $qt"
[ "$(cat "$build/.made-for" 2>/dev/null)" = "$made_for" ] || rm -rf "$build"
mkdir -p "$build" && echo "$made_for" >"$build/.made-for"
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DBUILD_TESTING=OFF -DFIELDCALC_QT_MAJOR=6 -DFIELDCALC_WERROR=ON \
    -DFIELDCALC_BUILD_BENCHMARKS="$with_bare" \
    >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; exit 1; }
# The bare window that bench/web_page.py measures the page against changes only
# with its own source and the Qt, and its link alone takes minutes: it is kept
# beside the Qt build and reused.
bare_key=$( (cat bench/web/bare.cpp bench/web/CMakeLists.txt && echo "$qt") | sha256sum | cut -c1-12)
bare_cache=${XDG_CACHE_HOME:-$HOME/.cache}/fieldcalc/web-bare-$bare_key
if [ "$with_bare" = OFF ] || [ -e "$bare_cache/bare.wasm" ]; then
    cmake --build "$build" --parallel "$(nproc)" --target fieldcalc
else
    cmake --build "$build" --parallel "$(nproc)"
    rm -rf "$bare_cache.new" && mkdir -p "$bare_cache.new"
    cp "$build/bench/web/bare.js" "$build/bench/web/bare.wasm" "$build/bench/web/qtloader.js" \
        "$bare_cache.new/"
    rm -rf "$bare_cache" && mv "$bare_cache.new" "$bare_cache"
fi

page=$out/fieldcalc-$version-web
rm -rf "$page" && mkdir -p "$page"
cp packaging/web/index.html "$page/index.html"
cp "$build/app/fieldcalc.js" "$build/app/fieldcalc.wasm" "$build/app/qtloader.js" "$page/"
cp packaging/web/manifest.webmanifest packaging/icons/fieldcalc-{48,128,256}.png "$page/"
sed "s/@VERSION@/$version/" packaging/web/service-worker.js >"$page/service-worker.js"
cp LICENSE "$page/LICENSE"
# The subset of WenQuanYi Micro Hei inside fieldcalc.wasm keeps its own licence.
cp /usr/share/doc/fonts-wqy-microhei/copyright "$page/LICENSE.font"
rm -f "$out/fieldcalc-$version-web.zip"
(cd "$out" && zip -qr "fieldcalc-$version-web.zip" "fieldcalc-$version-web")
rm -rf "$out/bare-web"
if [ "$with_bare" = ON ]; then
    mkdir "$out/bare-web"
    sed 's/fieldcalc\.js/bare.js/; s/fieldcalc_entry/bare_entry/' packaging/web/index.html \
        >"$out/bare-web/index.html"
    cp "$bare_cache/bare.js" "$bare_cache/bare.wasm" "$bare_cache/qtloader.js" "$out/bare-web/"
fi
/usr/bin/python3 packaging/web/single-file.py "$page" "$out/fieldcalc-$version.html"
ls -l "$page" "$out"/fieldcalc-"$version"-web.zip "$out/fieldcalc-$version.html"
