# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT

# Sourced by tools/qt-web.sh and tools/qt-windows.sh: a Qt built once from
# Debian's source package into a cache folder, whose prefix the script prints.

# qt_use_built PREFIX TOOL CHOSEN
# Holds the prefix's lock for the rest of the script, so that a second caller (CI
# starts the builds early, in the background) waits for the first and takes its
# result. When the prefix is built, prints it and ends the script: built means
# the stamp of a finished install, or TOOL present in a prefix the user chose
# (CHOSEN not empty).
qt_use_built() {
    local prefix=$1 tool=$2 chosen=$3
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [ -e "$prefix/.fieldcalc-built" ] || { [ -x "$prefix/$tool" ] && [ -n "$chosen" ]; }; then
        echo "$prefix"
        exit 0
    fi
}

# qt_build_source PREFIX PACKAGE=VERSION PATCHES BUILD [OUR_PATCH...]
# Unpacks Debian's source package, applies the patches of debian/patches/series
# that the sed script PATCHES prints, then our own, and runs the function BUILD in an empty
# folder beside the source (../src) to configure, build and install into PREFIX.
# Only a finished install is stamped; on failure the end of the log is shown.
qt_build_source() {
    local prefix=$1 package=$2 patches=$3 build=$4 me=${0##*/}
    local ours=("${@:5}")
    me=${me%.sh}
    qt_work=$(mktemp -d "${TMPDIR:-/tmp}/fieldcalc-$me.XXXXXX")
    trap 'rm -rf "$qt_work"' EXIT
    local log=$qt_work/build.log
    echo "$me: building Qt from $package into $prefix (log: $log)" >&2
    (
        cd "$qt_work"
        apt-get source --download-only -qq "$package" >/dev/null 2>&1
        dpkg-source --skip-patches -x ./*.dsc src >/dev/null
        cd src
        sed -n "$patches" debian/patches/series |
            while read -r patch; do [ -z "$patch" ] || patch -p1 -s --fuzz=0 <"debian/patches/$patch"; done
        for patch in "${ours[@]}"; do patch -p1 -s --fuzz=0 <"$patch"; done
        mkdir ../build && cd ../build
        "$build"
    ) >"$log" 2>&1 || {
        tail -40 "$log" >&2
        echo "$me: the build failed" >&2
        exit 1
    }
    touch "$prefix/.fieldcalc-built"
    echo "$prefix"
}
