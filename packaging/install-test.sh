#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a project
# of its own against it twice: through the CMake package and through the
# pkg-config file. Arguments: the build folder, the consumer's sources and the
# C++ compiler.
set -euo pipefail
build=$1 consumer=$2 cxx=${3:-c++}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tavren-cli include/tavren/calendar/daynumber.h include/tavren/astronom/sun.h \
            include/tavren/datafile/datafile.h \
            include/tavren/reader/tavren_reader.h share/bash-completion/completions/tavren-cli; do
  [[ -f $prefix/$file ]] || { echo "not installed: $file" >&2; exit 1; }
done

# The installed command line, in a prefix the user owns as ~/.local would be:
# the file goes to the documents folder, made for it, not among the programs.
mkdir "$scratch/home"
HOME=$scratch/home XDG_DOCUMENTS_DIR= XDG_CONFIG_HOME= "$prefix/bin/tavren-cli" generate \
  --from 2024-12-21 --to 2024-12-31 >/dev/null 2>&1 || { echo "installed generate failed" >&2; exit 1; }
[[ -f $scratch/home/Documents/ZAstro1.txt && ! -e $prefix/bin/ZAstro1.txt ]] ||
  { echo "the installed tavren-cli did not write to the documents folder" >&2; exit 1; }

expect() {  # the consumer's output, checked line by line
  local output=$1
  grep -qx 'Easter 2025: 20/4' <<<"$output" || { echo "wrong Easter: $output" >&2; exit 1; }
  grep -qx 'Sun at day 0: RA 279\.[0-9]* Dec -23\.[0-9]*' <<<"$output" ||
    { echo "wrong Sun: $output" >&2; exit 1; }
  grep -qx 'Precise Sun at day 0: RA 279\.[0-9]* Dec -23\.[0-9]*' <<<"$output" ||
    { echo "wrong precise Sun: $output" >&2; exit 1; }
}

cmake -S "$consumer" -B "$scratch/cmake" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; exit 1; }
cmake --build "$scratch/cmake" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; exit 1; }
expect "$("$scratch/cmake/consumer")"

pc_dir=$(dirname "$(find "$prefix" -name tavren.pc)")
flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs tavren)
# shellcheck disable=SC2086
"$cxx" -std=c++20 "$consumer/main.cpp" $flags -o "$scratch/pc-consumer"
expect "$("$scratch/pc-consumer")"
echo "installed Tavren builds and runs a consumer (CMake package and pkg-config)"
