#!/usr/bin/env bash
# Runs every command of the README's indented code blocks from the top of the
# checkout, in order, and fails on the first that fails. CI runs it first in
# its fresh clone, so the set-up commands start from nothing, as a new user's
# do. Fenced blocks (```cmake) are code to read, not commands. A command
# another stage of CI runs, or that cannot run unattended, is named below with
# the reason; each must still be in the README.
#   tools/check-readme.sh [README]
set -euo pipefail
cd "$(dirname "$0")/.."
readme=${1:-README.md}

declare -A skipped=(
  ["make bench"]="minutes of measuring, which no test may depend on"
  ["make bench-process"]="minutes of measuring, which no test may depend on"
  ["make sanitize"]="a stage of .ci/run of its own"
  ["make check-package"]="a stage of .ci/run of its own"
  ["make test-web"]="a stage of .ci/run of its own"
  ["make device"]="a stage of .ci/run of its own"
  ["make serve-web"]="serves until Ctrl-C; make test-web serves the page to chromium"
  ["make fuzz FUZZ_SECONDS=600"]=".ci/run fuzzes for 60 seconds a target"
  ["apt-get install ./build/tavren_1.0.0_amd64.deb"]="would install into this machine; make check-package installs into a fresh Debian"
)

# The commands, one a line, continuation lines joined.
commands() {
  awk '
    /^```/ { fenced = !fenced; next }
    fenced { next }
    /^    / {
      line = $0
      sub(/^ +/, "", line)
      if (pending != "") { pending = pending " " line } else { pending = line }
      if (pending ~ /\\$/) { sub(/ *\\$/, "", pending); next }
      print pending
      pending = ""
    }
  ' "$readme"
}

# The command without its comment and repeated blanks: the key of `skipped`.
key() { sed -e 's/[[:space:]]\+#.*$//' -e 's/[[:space:]]\+/ /g' <<<"$1"; }

for command in "${!skipped[@]}"; do
  found=false
  while IFS= read -r line; do [[ $(key "$line") == "$command" ]] && found=true; done < <(commands)
  $found || { echo "check-readme: \"$command\" is not in $readme any more" >&2; exit 1; }
done

# A home of its own: what the commands install or write there goes with it.
home=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$home" "$log"' EXIT
count=0
while IFS= read -r line; do
  command=$(key "$line")
  if [[ -n ${skipped[$command]+set} ]]; then
    echo "README: $command  (not run here: ${skipped[$command]})"
    continue
  fi
  echo "README: $command"
  if ! HOME=$home bash -o pipefail -c "$line" >"$log" 2>&1 </dev/null; then
    cat "$log" >&2
    echo "check-readme: this command of $readme failed: $line" >&2
    exit 1
  fi
  count=$((count + 1))
done < <(commands)
echo "check-readme: $count commands of $readme ran"
