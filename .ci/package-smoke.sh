#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT

# Installs the Debian package on this machine, checks that a desktop finds its
# entry, icon and metadata, starts the installed program in Xvfb until its window
# is up, then removes and purges the package and checks that nothing is left.
# usage: package-smoke.sh path/to/fieldcalc_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/session.sh
. "$(dirname "$0")/../tests/session.sh"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
installed=$(dpkg -L fieldcalc)
trap '"${sudo[@]}" apt-get purge -y -qq fieldcalc >/dev/null 2>&1 || true' EXIT

id=io.github.fieldcalc.fieldcalc
for path in /usr/bin/fieldcalc \
    /usr/share/applications/$id.desktop \
    /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/fieldcalc.svg \
    /usr/share/icons/hicolor/48x48/apps/fieldcalc.png \
    /usr/share/icons/hicolor/scalable/mimetypes/application-x-fieldcalc-setup.svg \
    /usr/share/mime/packages/$id.xml \
    /usr/bin/fieldcalc-cli \
    /usr/share/man/man1/fieldcalc.1.gz \
    /usr/share/man/man1/fieldcalc-cli.1.gz; do
    [ -e "$path" ] || fail "$path not installed"
done
desktop-file-validate /usr/share/applications/$id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml >/dev/null
[ "$(man -w fieldcalc)" = /usr/share/man/man1/fieldcalc.1.gz ] || fail "man fieldcalc does not find the page"

# Control-flow protection cannot apply on Debian 12: its C runtime start files
# carry no IBT/SHSTK note, so no program linked there can be marked (on Debian
# 13 the linker does not mark it either).
not_here=(--nocfprotection)
# Branch protection (BTI, PAC) is AArch64's; Debian 13's checker asks for it on
# every architecture, Debian 12's has no such check.
if grep -q nobranchprotection "$(command -v hardening-check)" &&
    [ "$(dpkg --print-architecture)" != arm64 ]; then
    not_here+=(--nobranchprotection)
fi
# Both programs are built with _FORTIFY_SOURCE, but their only fortifiable calls
# are memcpy and memmove into Qt's and the standard containers' heap storage,
# whose size the compiler cannot know, so the checker finds no checked call and
# says "no" (hardening-check -v names them).
hardening-check "${not_here[@]}" --nofortify /usr/bin/fieldcalc
hardening-check "${not_here[@]}" --nofortify /usr/bin/fieldcalc-cli
/usr/bin/fieldcalc-cli M64 500 | grep -qxF '光机幅面长: 422.308 MM' || fail "fieldcalc-cli M64 500"

# A set-up file is known by its name and, renamed, by its first line, and opens
# with this program (the desktop's database, as a double-click reads it).
work=$(mktemp -d)
clean_up() {
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
    "${sudo[@]}" apt-get purge -y -qq fieldcalc >/dev/null 2>&1 || true
}
trap clean_up EXIT
setup=$(dirname "$0")/../tests/data/m64-tilted-v1.fieldcalc
cp "$setup" "$work/cell3.fieldcalc"
cp "$setup" "$work/cell3.json"
for file in "$work/cell3.fieldcalc" "$work/cell3.json"; do
    type=$(xdg-mime query filetype "$file")
    [ "$type" = application/x-fieldcalc-setup ] || fail "$file is $type"
done
default=$(xdg-mime query default application/x-fieldcalc-setup)
[ "$default" = "$id.desktop" ] || fail "a set-up file opens with '$default'"

# The installed program, started as the menu entry starts it (the entry's own
# Exec, not its actions'): with no file, the window; with a set-up file, the
# window and the planner titled with the set-up.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' /usr/share/applications/$id.desktop)
[ "$exec_line" = "fieldcalc %f" ] || fail "the menu entry runs '$exec_line'"
# One private X server for both starts: xvfb-run -a, once per start, can give
# the second start the display number of a server still going away.
start_x_server "$work" 1024x768 || fail "Xvfb did not start"
shows() { # WINDOW_TITLE COMMAND...
    local title=$1 pid shown=0
    shift
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR LC_ALL=C.UTF-8 "$@" &
    pid=$!
    poll 10 xdotool search --onlyvisible --name "^$title\$" || shown=1
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
    return "$shown"
}
read -ra plain <<<"${exec_line/ %f/}"
read -ra with_file <<<"${exec_line/\%f/$work/cell3.fieldcalc}"
shows "ZK光机幅面粗略计算" "${plain[@]}" || fail "the installed program did not show its window"
shows "距离规划 — 输送线 3 号工位" "${with_file[@]}" ||
    fail "the installed program did not open the set-up file in the planner"
for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
rm -rf "$work"

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq fieldcalc >/dev/null
trap - EXIT
[ "$(dpkg-query -W -f='${db:Status-Status}' fieldcalc 2>/dev/null || echo not-installed)" = not-installed ] ||
    fail "fieldcalc still known to dpkg after purge"
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "$path left behind after purge"
done <<<"$installed"
echo "PASS: installed package starts, and purging it leaves nothing behind"
