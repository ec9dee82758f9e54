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

# Each installed header stands alone, from the installed folder only, and
# none declares the library's internals: a signal mask, a lock, a thread or a
# file descriptor (those headers stay in the sources' internal/ folders).
headers=$(cd "$prefix/include" && find tavren -name '*.h' | sort)
xargs -P 8 -I{} sh -c 'printf "#include <%s>\n" "$1" | "$2" -std=c++20 -fsyntax-only -x c++ \
  -I"$3/include" -I"$3/include/tavren" - || { echo "$1 does not compile alone" >&2; exit 255; }' \
  _ {} "$cxx" "$prefix" <<<"$headers"
if grep -nE 'sigset_t|std::(recursive_|shared_|timed_)?mutex|std::j?thread|condition_variable|Descriptor|\bint (fd|folder|descriptor)\b|internal/' \
  $(sed "s|^|$prefix/include/|" <<<"$headers") >&2; then
  echo "an installed header declares an internal (above)" >&2
  exit 1
fi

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
# The flags carry the C++ standard; an older one is told what it lacks.
# shellcheck disable=SC2086
"$cxx" "$consumer/main.cpp" $flags -o "$scratch/pc-consumer"
expect "$("$scratch/pc-consumer")"
# shellcheck disable=SC2086
if "$cxx" "$consumer/main.cpp" $flags -std=c++17 -o "$scratch/cxx17" 2>"$scratch/cxx17.log"; then
  echo "a C++17 consumer compiled" >&2
  exit 1
fi
grep -q "error: #error \"Tavren's headers need C++20" "$scratch/cxx17.log" ||
  { echo "a C++17 consumer was not told to use C++20:" >&2; head -5 "$scratch/cxx17.log" >&2; exit 1; }
# The reader for C programs, as strictly as its own build compiles it.
reader_flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs tavren-reader)
# shellcheck disable=SC2086
cc -std=c99 -pedantic -Werror "$consumer/reader.c" $reader_flags -o "$scratch/reader-consumer"
"$scratch/reader-consumer" | grep -qx 'reader: 2025-04-20' || { echo "reader consumer failed" >&2; exit 1; }
echo "installed Tavren builds and runs a consumer (CMake package and pkg-config, C++ and C)"
