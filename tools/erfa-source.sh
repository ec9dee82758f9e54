#!/usr/bin/env bash
# Debian's source of ERFA, the version of the installed liberfa-dev (the one
# the native programs link), unpacked into DEST for the page's build, which
# compiles it to WebAssembly; DEST/VERSION records that version. apt fetches
# it from the Debian suites this machine's apt already uses, read as source
# entries in a folder of its own: the system's apt set-up is not changed.
#   tools/erfa-source.sh DEST
set -euo pipefail
mkdir -p "$(dirname "$1")"
dest=$(realpath -m "$1")
version=$(dpkg-query -W -f='${source:Version}' liberfa-dev)
[[ -f $dest/src/erfa.h && $(cat "$dest/VERSION" 2>/dev/null) == "$version" ]] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt's download user writes there
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial"
# The binary entries of the system's sources, one-line and deb822, as source ones.
if [[ -f /etc/apt/sources.list ]]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/parts/system.list"
fi
for file in /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] && sed 's/^Types: deb$/Types: deb-src/' "$file" >"$work/parts/$(basename "$file")"
done
apt=(-o Dir::Etc::SourceList="$work/parts/system.list" -o Dir::Etc::SourceParts="$work/parts"
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o Debug::NoLocking=1)
[[ $(id -u) -ne 0 ]] || apt+=(-o APT::Sandbox::User=root)
touch "$work/parts/system.list"
echo "Fetching Debian's source of ERFA $version for the page's build"
apt-get "${apt[@]}" -qq update
(cd "$work" && apt-get "${apt[@]}" -qq source --download-only "erfa=$version" >/dev/null)
rm -rf "$dest.part"
# apt checked the files against the signed index; the .dsc's own signature
# would need Debian's keyring.
(cd "$work" && dpkg-source --no-check --no-copy -x erfa_*.dsc "$dest.part" >/dev/null)
echo "$version" >"$dest.part/VERSION"
rm -rf "$dest"
mv "$dest.part" "$dest"
