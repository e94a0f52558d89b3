# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash

# Sourced by the end-to-end and Windows tests: what they need of a desktop
# session, and nothing of the user's own.

# leave_desktop_session [wayland]: unsets what a desktop session exports that
# would reach the program under test: its Qt platform, scale and style, its
# Wayland display and its locale. The Wayland test starts compositors of its own,
# so it also drops the session's X display and XDG folders.
# shellcheck disable=SC2120 # the argument is optional
leave_desktop_session() {
    local names='QT_[A-Z_]*\|WAYLAND_[A-Z_]*\|XDG_SESSION_TYPE\|LANG\|LANGUAGE\|LC_[A-Z]*'
    [ "${1:-}" != wayland ] || names='QT_[A-Z_]*\|WAYLAND_[A-Z_]*\|XDG_[A-Z_]*\|DISPLAY\|LANG\|LANGUAGE\|LC_[A-Z]*'
    local name
    while read -r name; do unset "$name"; done < <(env | sed -n "s/^\\($names\\)=.*/\\1/p")
}

# poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; false if
# it never did.
poll() {
    local tries=$(($1 * 10)) i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# start_x_server DIR SIZE: a private X server (1920x1200 and the like), its display
# number written to DIR/display; sets DISPLAY and adds the server to
# session_pids.
[ -n "${session_pids+set}" ] || session_pids=()
start_x_server() {
    local dir=$1 size=$2
    # Its output goes to files: a pipe held open by a server would keep the
    # caller's reader (ctest) waiting after the test has ended.
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>"$dir/xvfb.log" &
    session_pids+=($!)
    poll 10 test -s "$dir/display" || return 1
    DISPLAY=":$(cat "$dir/display")"
    export DISPLAY
}

# start_window_manager DIR: openbox on DISPLAY, ready once it manages a window
# of its own. It names itself (_NET_SUPPORTING_WM_CHECK) before it has taken over
# the screen, and a window mapped in that gap stays unmanaged: such a probe is
# closed and another one tried.
start_window_manager() {
    local dir=$1 probe attempt managed=1
    openbox --sm-disable >/dev/null 2>"$dir/openbox.log" &
    session_pids+=($!)
    poll 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window" || return 1
    # The list names each managed window by its id, 0x...; empty, it names none.
    for ((attempt = 0; attempt < 10 && managed != 0; attempt++)); do
        xmessage -geometry 1x1+0+0 probe >/dev/null 2>&1 &
        probe=$!
        poll 2 bash -c "xprop -root _NET_CLIENT_LIST | grep -q 0x" && managed=0
        kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null || true
    done
    poll 10 bash -c "! xprop -root _NET_CLIENT_LIST | grep -q 0x" || true
    return "$managed"
}
