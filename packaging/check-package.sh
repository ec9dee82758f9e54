#!/usr/bin/env bash
# Checks the Debian packages that `make package` left in the build folder:
# their contents and dependencies, lintian and the AppStream metadata, then an
# install into a fresh minimal Debian 12 made with debootstrap (as root, with
# the network), where the installed programs run. Without root or network it falls back to a dry run
# of dpkg on this machine and says so.
#   packaging/check-package.sh BUILD
set -euo pipefail
build=$1
runtime=$(ls "$build"/tavren_*_amd64.deb)
development=$(ls "$build"/tavren-dev_*_amd64.deb)
fail() { echo "check-package: $*" >&2; exit 1; }

contains() {  # package, then the paths it must hold
  local package=$1 list
  shift
  list=$(dpkg-deb -c "$package" | awk '{ print $6 }')
  for path in "$@"; do
    grep -qx "\./$path" <<<"$list" || fail "$(basename "$package") lacks /$path"
  done
  if grep -v '^\./usr/' <<<"$list" | grep -qvx '\./'; then
    fail "$(basename "$package") installs outside /usr"
  fi
}
contains "$runtime" usr/bin/tavren usr/bin/tavren-cli usr/bin/tavren-plot \
  usr/share/applications/tavren.desktop usr/share/metainfo/org.example.Tavren.metainfo.xml \
  usr/share/pixmaps/tavren.xpm usr/share/icons/hicolor/32x32/apps/tavren.png \
  usr/share/icons/hicolor/scalable/apps/tavren.svg \
  usr/share/man/man1/tavren.1.gz usr/share/man/man1/tavren-cli.1.gz \
  usr/share/man/man1/tavren-plot.1.gz \
  usr/share/bash-completion/completions/tavren-cli \
  usr/share/doc/tavren/copyright usr/share/doc/tavren/changelog.gz \
  usr/share/tavren/translations/tavren_ca.qm usr/share/tavren/translations/tavren_es.qm
contains "$development" usr/include/tavren/calendar/rules.h usr/include/tavren/astronom/sun.h \
  usr/include/tavren/datafile/datafile.h usr/include/tavren/reader/tavren_reader.h \
  usr/include/tavren/precise/sky.h usr/include/tavren/precise/events.h \
  usr/lib/libtavren_calendar.a usr/lib/libtavren_astronom.a usr/lib/libtavren_datafile.a \
  usr/lib/libtavren_precise.a \
  usr/lib/libtavren_reader.a \
  usr/lib/cmake/Tavren/TavrenConfig.cmake usr/lib/cmake/Tavren/TavrenConfigVersion.cmake \
  usr/lib/cmake/Tavren/TavrenTargets.cmake usr/lib/pkgconfig/tavren.pc \
  usr/lib/pkgconfig/tavren-reader.pc \
  usr/share/doc/tavren-dev/copyright usr/share/doc/tavren-dev/changelog.gz
depends=$(dpkg-deb -f "$runtime" Depends)
for needed in libqt6widgets6 libdate-tz3 libcairo2 tzdata qt6-qpa-plugins; do
  [[ $depends == *"$needed"* ]] || fail "tavren does not depend on $needed: $depends"
done
echo "contents and dependencies: as expected"

# Debian's own checks: lintian's errors fail, its warnings are shown; the
# AppStream metadata as software centres read it.
status=0
verdict=$(lintian --tag-display-limit 0 --fail-on error "$runtime" "$development" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$verdict" || true
((status == 0)) || fail "lintian reports errors"
echo "lintian: no errors"
metainfo=$(mktemp)
dpkg-deb --fsys-tarfile "$runtime" | tar -xO ./usr/share/metainfo/org.example.Tavren.metainfo.xml \
  >"$metainfo"
appstreamcli validate --no-net "$metainfo" >"$metainfo.log" 2>&1 ||
  { cat "$metainfo.log" >&2; rm -f "$metainfo" "$metainfo.log"; fail "appstreamcli validate"; }
rm -f "$metainfo" "$metainfo.log"
echo "appstreamcli validate: the metadata is valid"

mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
host=${mirror#*://}
host=${host%%/*}
if [[ $(id -u) -ne 0 ]] || ! command -v debootstrap >/dev/null ||
   ! timeout 20 bash -c "exec 3<>/dev/tcp/$host/80" 2>/dev/null; then
  echo "no root, debootstrap or network: only a dry run of dpkg on this machine"
  dpkg --dry-run -i "$runtime" "$development" >/dev/null
  echo "dpkg --dry-run -i: the packages would install here"
  exit 0
fi

root=$(mktemp -d -t tavren-root.XXXXXX)
chmod 755 "$root"
cleanup() {
  umount -R "$root/proc" 2>/dev/null || true
  # Never into a file system still mounted below the root.
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
echo "debootstrap: a minimal Debian 12 in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -20 "$root.log" >&2; fail "debootstrap failed"; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$runtime" "$development" "$root/tmp/"
root_home=$(chroot "$root" getent passwd root | cut -d: -f6) # as the fresh root sets it
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$root_home" "$@"; }
echo "apt-get install of both packages and their dependencies"
log=$root/tmp/apt.log
{
  in_root apt-get update -qq &&
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "/tmp/$(basename "$runtime")" "/tmp/$(basename "$development")"
} >"$log" 2>&1 || { tail -30 "$log" >&2; fail "apt-get install into the fresh root failed"; }

# The installed programs, as a normal user in a home of their own.
in_root useradd --create-home user
as_user() { in_root su user -s /bin/bash -c "cd ~ && $1"; }
as_user 'tavren-cli --version' | grep -qx 'tavren-cli 1.0.0' || fail "tavren-cli --version"
# /usr/bin is not the user's to write: the file goes to the documents folder.
note=$(as_user 'tavren-cli generate --from 2024-12-21 --to 2024-12-31 2>&1 >/dev/null') ||
  fail "tavren-cli generate failed where installed: $note"
[[ $note == *"documents folder"* ]] || fail "tavren-cli generate did not say where the file went"
# The places table is built into the program.
note=$(as_user 'tavren-cli generate --place barcelona --from 2024-12-21 --to 2024-12-31 2>&1 >/dev/null') ||
  fail "tavren-cli generate --place failed where installed: $note"
[[ $note == *"Barcelona, ES (41° 23′ N, 2° 10′ E, Europe/Madrid)"* ]] ||
  fail "tavren-cli generate --place did not find Barcelona: $note"
echo "$note"
written=$(as_user 'find ~ -name ZAstro1.txt')
[[ -n $written ]] || fail "tavren-cli generate wrote no ZAstro1.txt in the user's home"
as_user "tavren-cli decode $written" >/dev/null || fail "tavren-cli decode of $written"
as_user "tavren-cli plot $written --latitude '41 23 N' --longitude '2 11 E' --output ~/year.png" \
  >/dev/null || fail "tavren-cli plot where installed"
user_home=$(as_user 'echo ~')
echo "tavren-cli generate wrote ${written#"$user_home"/} in the user's home; decode and plot read it"
# Root may write to /usr/bin, but the file goes to root's documents folder all the same.
in_root sh -c 'cd / && tavren-cli generate --from 2024-12-21 --to 2024-12-31' >/dev/null 2>&1 ||
  fail "tavren-cli generate failed as root where installed"
[[ -f $root$root_home/Documents/ZAstro1.txt && ! -e $root/usr/bin/ZAstro1.txt ]] ||
  fail "tavren-cli generate as root did not write to root's documents folder"
# The window starts (and would keep running) with the installed Qt plugins.
status=0
as_user 'QT_QPA_PLATFORM=offscreen timeout 5 tavren' >/dev/null 2>&1 || status=$?
((status == 124)) || fail "the installed window did not start (exit $status)"
completion=$(as_user '. /usr/share/bash-completion/completions/tavren-cli &&
  COMP_WORDS=(tavren-cli gen) COMP_CWORD=1 && _tavren_cli && echo "${COMPREPLY[*]}"')
[[ $completion == generate ]] || fail "bash completion of 'tavren-cli gen' gave '$completion'"
echo "installed into a fresh Debian 12: tavren-cli runs, the window starts, completion works"
