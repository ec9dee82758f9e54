#!/usr/bin/env bash
# Installs the Debian packages named after the first argument (what they are
# for) that are not installed yet. Quiet when everything is there; as root it
# says what it installs and runs apt-get, otherwise it prints the one command
# to run as root.
#   tools/install-deps.sh "what they are for" PACKAGE...
set -euo pipefail
purpose=$1
shift
missing=()
for package in "$@"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]} == 0)) && exit 0
command="apt-get install --no-install-recommends ${missing[*]}"
count="${#missing[@]} Debian package"
((${#missing[@]} == 1)) || count+=s
if [[ $(id -u) -ne 0 ]]; then
  {
    echo "Tavren needs $count not installed yet: $purpose."
    echo "Install them as root, then run make again:"
    echo "  su -c '$command'"
    if command -v sudo >/dev/null; then echo "  (or: sudo $command)"; fi
  } >&2
  exit 1
fi
echo "Installing $count: $purpose (a minute or two):"
echo "  ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine's first minutes often belong to unattended upgrades: wait
# for their lock rather than fail.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
apt-get "${wait_for_lock[@]}" update -qq
apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
