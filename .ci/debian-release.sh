#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the fieldcalc developers
# SPDX-License-Identifier: MIT

# Runs the README's test commands (Qt 5 and Qt 6) and the Debian package check on
# another Debian release, in a chroot made with debootstrap from the archive this
# machine already uses. The base system, with the packages tools/deps.sh installs,
# is kept under ~/.cache/fieldcalc/ by release and package list; a later run only
# updates it, and keeps the build folders so the builds are incremental.
#   .ci/debian-release.sh trixie             the whole check
#   .ci/debian-release.sh trixie CMD ARG...  CMD instead, in the copy of the source;
#                                            its build-web/ is this tree's build-web/
# Inside, ~/.cache/fieldcalc is ~/.cache/fieldcalc/in-debian-RELEASE here, so what
# is built there (the Qt for the web) outlives a new base. Several runs may use
# one base at once (CI builds the web's Qt in the background): each has mounts
# of its own, and only the run that makes or updates the base runs apt in it.
# The base carries every package set, so that nothing installs into it in use.
# A run stopped at any moment leaves the old base, the new one, or one without
# its stamp, which the next run makes afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:?usage: $0 RELEASE [COMMAND...]}
shift
sets=(test qt6 package web)
extra=(git) # .ci/debian-package.sh copies the source as git sees it

[ "$(id -u)" -eq 0 ] || { echo "debian-release: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
# A mount namespace of our own: our mounts are not another run's, and go with us.
[ -n "${FIELDCALC_UNSHARED:-}" ] ||
    exec unshare --mount --propagation private env FIELDCALC_UNSHARED=1 bash "$PWD/.ci/debian-release.sh" "$release" "$@"
command -v debootstrap >/dev/null || {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
}
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
key=$(printf '%s\n' "$release" "$mirror" "${sets[@]}" "${extra[@]}" | cat - tools/deps.sh | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/fieldcalc
root=$cache/debian-$release-$key
stamp=$root/.fieldcalc-base
kept=$cache/in-debian-$release

mounted=()
unmount_all() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" || true
    done
    mounted=()
}
trap unmount_all EXIT
mount_all() {
    mount -t proc proc "$1/proc" && mounted+=("$1/proc")
    mount --rbind /dev "$1/dev" && mount --make-rslave "$1/dev" && mounted+=("$1/dev")
    # Room for the Qt for the web's build, which goes away with the run.
    mount -t tmpfs -o size=8g tmpfs "$1/tmp" && mounted+=("$1/tmp")
    mkdir -p "$kept" "$1/root/.cache/fieldcalc"
    mount --bind "$kept" "$1/root/.cache/fieldcalc" && mounted+=("$1/root/.cache/fieldcalc")
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

# One run makes or updates the base at a time; it is not updated under a run
# that uses it (that run updated it moments before).
mkdir -p "$cache"
exec 8>"$cache/debian-$release.lock"
flock 8
exec 7>"$cache/debian-$release.use"

# A base that is being changed has no stamp; one whose dpkg was stopped halfway
# (apt run inside it by hand) loses it too.
if [ -e "$stamp" ] && [ -n "$(chroot "$root" dpkg --audit 2>&1)" ]; then
    echo "debian-release: the $release base's packages are half installed; making it afresh"
    rm -f "$stamp"
fi
if [ ! -e "$stamp" ]; then
    echo "debian-release: making a $release base from $mirror in $root"
    # No run uses a base while it is made afresh; bases of earlier package lists
    # are not used again.
    flock -x 7
    for old in "$cache/debian-$release"-*/; do [ -d "$old" ] && rm -rf "$old"; done
    # Made beside its final place and moved there whole.
    new_root=$root.new
    rm -rf "$new_root" "$root"
    debootstrap --variant=minbase "$release" "$new_root" "$mirror" >"$cache/debootstrap-$release.log" 2>&1 ||
        { tail -20 "$cache/debootstrap-$release.log" >&2; exit 1; }
    # The same archive in deb822 form, with the security and update suites.
    rm -f "$new_root/etc/apt/sources.list"
    cat >"$new_root/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $mirror
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    root=$new_root
    mount_all "$root"
    cp tools/deps.sh "$root/tmp/deps.sh"
    in_root bash /tmp/deps.sh "${sets[@]}"
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${extra[@]}"
    in_root apt-get clean
    unmount_all
    touch "$root/.fieldcalc-base"
    root=${new_root%.new}
    mv -T "$new_root" "$root"
elif flock -n -x 7; then
    rm "$stamp"
    mount_all "$root"
    in_root apt-get update -qq
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq upgrade
    in_root apt-get clean
    unmount_all
    touch "$stamp"
fi
flock -s 7
flock -u 8
mount_all "$root"

# The source as git would check it out, plus files not yet committed, over the
# previous run's copy; its build folders stay.
src=$root/root/fieldcalc
mkdir -p "$src"
find "$src" -mindepth 1 -maxdepth 1 ! -name 'build-*' -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"
# debian-package.sh copies the source with git.
[ -d .git ] && cp -a .git "$src/.git"

if [ $# -gt 0 ]; then
    mkdir -p build-web "$src/build-web"
    mount --bind build-web "$src/build-web" && mounted+=("$src/build-web")
    in_root bash -c 'cd /root/fieldcalc && "$@"' bash "$@"
    exit
fi
# shellcheck disable=SC2016 # expanded inside the chroot
in_root bash -c 'cd /root/fieldcalc && grep -m1 PRETTY_NAME /etc/os-release &&
    echo "== README test command ($(dpkg-query -W -f="\${Version}" qtbase5-dev))" &&
    bash tools/deps.sh test && cmake -S . -B build-test -DFIELDCALC_WERROR=ON && cmake --build build-test -j"$(nproc)" && ctest --test-dir build-test --output-on-failure &&
    echo "== README test command for Qt 6 ($(dpkg-query -W -f="\${Version}" qt6-base-dev))" &&
    bash tools/deps.sh test qt6 && cmake -S . -B build-qt6 -DFIELDCALC_QT_MAJOR=6 -DFIELDCALC_WERROR=ON && cmake --build build-qt6 -j"$(nproc)" && ctest --test-dir build-qt6 --output-on-failure &&
    echo "== Debian package" && bash .ci/debian-package.sh'
