#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT

# Builds a static Qt 6 for WebAssembly from Debian's qt6-base source with Debian's
# emscripten, once, into a cache folder outside the source tree, and prints its
# prefix. Later runs find it and only print it. Debian's own Qt 6 of the same
# version supplies the host tools (moc, uic, rcc).
#   FIELDCALC_QT_WEB  the prefix to use instead (built there if it is empty)
#   XDG_CACHE_HOME    where the cache lives (default ~/.cache)
# Needs: tools/deps.sh web and Qt 6.8 or later (Debian 13); on Debian 12, run it
# in Debian 13's chroot, as tools/web-build.sh does. About 35 minutes on 2 cores.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/web-env.sh
. "$here/web-env.sh"
# shellcheck source=tools/qt-source.sh
. "$here/qt-source.sh"

configure_options=(
    -platform wasm-emscripten -static -release -optimize-size
    -qt-host-path /usr -nomake examples -nomake tests
    # What the program does not use.
    -no-feature-network -no-feature-sql -no-feature-concurrent -no-feature-testlib
)
cmake_options=(-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

src_version=$(apt-cache showsrc qt6-base 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$src_version" ] || {
    echo "qt-web: no qt6-base source package (run tools/deps.sh web)" >&2
    exit 1
}
# The host tools must be the same Qt as the source.
[ "${host_version%%+*}" = "${src_version%%+*}" ] || {
    echo "qt-web: qt6-base source $src_version does not match the host Qt $host_version" >&2
    exit 1
}
# Qt's accessibility for the web (6.5) and its loader (6.6) are what the page uses.
dpkg --compare-versions "$src_version" ge 6.8 || {
    echo "qt-web: the page needs Qt 6.8 or later; this system's is $src_version" >&2
    echo "qt-web: on Debian 12, build it with: sudo .ci/debian-release.sh trixie bash tools/web-build.sh" >&2
    exit 1
}
# Our changes to Qt, each with its reason at its top.
patches=("$here"/qt-web-patches/*.patch)
emcc_version=$(tr -d '"' <"$EMSCRIPTEN/emscripten-version.txt" 2>/dev/null || true)
key=$( (printf '%s\n' "$src_version" "$emcc_version" "${configure_options[@]}" "${cmake_options[@]}" &&
    cat "${patches[@]}") | sha256sum | cut -c1-12)
upstream=${src_version%%+*}
prefix=${FIELDCALC_QT_WEB:-${XDG_CACHE_HOME:-$HOME/.cache}/fieldcalc/qt-$upstream-wasm-static-$key}
qt_use_built "$prefix" bin/qt-cmake "${FIELDCALC_QT_WEB:-}"

build_qt() {
    ../src/configure -prefix "$prefix" "${configure_options[@]}" -- "${cmake_options[@]}"
    cmake --build . --parallel "$(nproc)"
    cmake --install .
}
# Debian's upstream fixes (security fixes among them) apply; the patches after
# "Debian specific" are about Linux packaging and are left out.
qt_build_source "$prefix" "qt6-base=$src_version" '1,/^# Debian specific/{/^[^#]/p}' build_qt \
    "${patches[@]}"
