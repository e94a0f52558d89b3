# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Shared by the end-to-end tests: a scratch folder, the background processes to
# stop at the end, bounded waits, and screenshot comparisons.

# shellcheck source=tests/session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../session.sh"

work=$(mktemp -d)
pids=()

cleanup() {
    for pid in "${pids[@]}" "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}" "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    [ -s "$work/program.log" ] && tail -n 40 "$work/program.log" >&2
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND...: retry COMMAND every 0.1 s until it succeeds.
wait_for() { poll "$@"; }

# windows_titled TITLE: the visible windows so titled. A window that closes while
# xdotool walks the tree makes it die of an X error; that search is made again.
windows_titled() {
    local ids
    for _ in 1 2 3 4 5; do
        ids=$(xdotool search --onlyvisible --name "^$1\$" 2>"$work/xdotool.err") || true
        grep -q 'X Error' "$work/xdotool.err" || break
    done
    printf '%s' "$ids"
}
find_window() { windows_titled "$1" | head -n 1; }
has_window() { [ -n "$(windows_titled "$1")" ]; }
has_no_window() { [ -z "$(windows_titled "$1")" ]; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Root mean square difference of two images, 0 to 1.
difference() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\))/\1/p'; }
below() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d != "" && d < limit) }'; }

# A private X server (kept for X resources such as Xft.dpi) and a window manager.
start_xvfb() {
    start_x_server "$work" 1920x1200 || fail "Xvfb did not start"
}
start_openbox() {
    start_window_manager "$work" || fail "no window manager"
}
