#!/usr/bin/env bash
# The bash completion and man page made from tavren-cli's help: the
# completion loads and completes subcommands, options and their values; the
# man pages (when help2man made them) render without warnings.
#   packaging/docs-test.sh COMPLETION [MAN_PAGE...]
set -euo pipefail
completion=$1
shift
bash -n "$completion"
# shellcheck disable=SC1090
. "$completion"

fail=0
expect() {  # the words typed, then the completions wanted
  local words=$1 wanted=$2
  read -ra COMP_WORDS <<<"$words"
  if [[ $words == *" " ]]; then COMP_WORDS+=(""); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tavren_cli || true  # compgen fails when nothing matches
  if [[ "${COMPREPLY[*]}" != "$wanted" ]]; then
    echo "completion of '$words': '${COMPREPLY[*]}', not '$wanted'" >&2
    fail=1
  fi
}
expect "tavren-cli gen" "generate"
expect "tavren-cli -" "-h --help -V --version"
expect "tavren-cli generate --lat" "--latitude"
expect "tavren-cli generate --no-s" "--no-sun --no-signs"
expect "tavren-cli day 2025-07-03 --ts" ""
expect "tavren-cli day 2025-07-03 --dst" "--dst1 --dst2"
expect "tavren-cli position ju" "jupiter"
expect "tavren-cli decode --j" "--json"
expect "tavren-cli generate --zone " ""
# Files where a positional is one, folders for --output-dir.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/out"
touch "$scratch/places.csv" "$scratch/ZAstro1.txt" "$scratch/other.txt"
cd "$scratch"
expect "tavren-cli batch pl" "places.csv"
expect "tavren-cli decode ZA" "ZAstro1.txt"
expect "tavren-cli batch places.csv --output-dir o" "out"
if [[ -f /usr/share/zoneinfo/zone1970.tab ]]; then
  expect "tavren-cli tz Europe/Madr" "Europe/Madrid"
  expect "tavren-cli generate --tz America/New_Y" "America/New_York"
fi

for man_page in "$@"; do
  command -v man >/dev/null || break
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_page" 2>&1 >/dev/null)
  if [[ -n $warnings ]]; then
    echo "man page $man_page: $warnings" >&2
    fail=1
  fi
done
exit $fail
