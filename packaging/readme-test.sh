#!/usr/bin/env bash
# The README's examples as a user meets them, against an installed copy:
# every tavren-cli command of its indented blocks runs, every fenced block of
# code is compiled (and run, where it is a whole program), a CSV block is
# given to batch; then every subcommand's --help examples run, and the
# README's words on the package and the documents folder are the program's.
# The make commands are tools/check-readme.sh's, from a fresh clone in CI.
#   packaging/readme-test.sh BUILD SOURCE [C++ COMPILER]
set -euo pipefail
build=$1 source=$(cd "$2" && pwd) cxx=${3:-c++}
readme=$source/README.md
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
pc_dir=$(dirname "$(find "$prefix" -name tavren.pc)")
export PKG_CONFIG_PATH=$pc_dir HOME=$scratch/home
mkdir "$HOME"
fail=0
failed() { echo "README: $*" >&2; fail=1; }

# Fenced blocks that are not run here, by their first line, with the reason;
# each must still be in the README.
declare -A not_run=(
  ["su -c 'apt-get update && apt-get install make git'   # or: sudo apt-get install make git"]="installs into this machine as root"
)

# The README's blocks, each as KIND, then its lines, then an end mark:
# "command" for a line of an indented block (continuations joined), or the
# fenced block's language.
blocks() {
  awk '
    /^```/ {
      if (fenced) { print "\036end"; fenced = 0 } else { fenced = 1; print "\036" substr($0, 4) }
      next
    }
    fenced { print; next }
    /^    / {
      line = $0
      sub(/^ +/, "", line)
      pending = pending == "" ? line : pending " " line
      if (pending ~ /\\$/) { sub(/ *\\$/, "", pending); next }
      print "\036command"; print pending; print "\036end"
      pending = ""
    }
  ' "$readme"
}

# The README's layout, with the installed programs where the README finds
# them (build/app/, a folder of their own, so the file goes beside them) and
# its test files.
work=$scratch/work
mkdir -p "$work/build/app"
# The zones' module goes with tavren-cli, which looks beside itself first.
zones_module=$(find "$prefix" -name tavren-tz.so -print -quit)
[[ -n $zones_module ]] || failed "the install holds no tavren-tz.so"
cp "$prefix/bin/tavren-cli" "$prefix/bin/tavren-plot" "$zones_module" "$work/build/app/"
ln -s "$source/testdata" "$work/testdata"
# A file for the programs to read, as a device holds it.
programs=$scratch/programs
mkdir "$programs"
cp "$source/testdata/default-2024-12-21.txt" "$programs/ZAstro1.txt"

run_command() {
  local line=$1 log=$scratch/log
  case $line in
    build/app/tavren-cli*) ;;
    *) return 0 ;;  # make and cmake: check-readme's
  esac
  (cd "$work" && bash -o pipefail -c "$line") >"$log" 2>&1 </dev/null ||
    { cat "$log" >&2; failed "this command failed: $line"; }
}

run_c() {  # a C block, for the reader alone
  local file=$1 name
  name=${file%.c}
  # shellcheck disable=SC2046
  if grep -q 'main *(' "$file"; then
    cc -std=c99 -pedantic -Wall -Wextra -Werror "$file" $(pkg-config --cflags --libs tavren-reader) \
      -o "$name" 2>"$name.log" || { cat "$name.log" >&2; failed "a C program did not compile: $file"; return; }
    (cd "$programs" && "$name") >"$name.out" 2>&1 || { cat "$name.out" >&2; failed "a C program failed: $file"; }
  else
    cc -std=c99 -pedantic -Wall -Wextra -Werror -c "$file" $(pkg-config --cflags tavren-reader) \
      -o "$name.o" 2>"$name.log" || { cat "$name.log" >&2; failed "a C block did not compile: $file"; }
  fi
}

cxx_blocks=()
cmake_blocks=()
run_cxx() {  # a C++ block through pkg-config; the CMake package builds it below
  local file=$1 name
  name=${file%.cpp}
  # shellcheck disable=SC2046
  if grep -q 'main *(' "$file"; then
    "$cxx" "$file" $(pkg-config --cflags --libs tavren) -o "$name" 2>"$name.log" ||
      { cat "$name.log" >&2; failed "a C++ program did not compile: $file"; return; }
    (cd "$programs" && "$name") >"$name.out" 2>&1 || { cat "$name.out" >&2; failed "a C++ program failed: $file"; }
  else
    "$cxx" -c "$file" $(pkg-config --cflags tavren) -o "$name.o" 2>"$name.log" ||
      { cat "$name.log" >&2; failed "a C++ block did not compile through pkg-config: $file"; }
  fi
  cxx_blocks+=("$file")
}

run_csv() {  # a places file, as batch takes it
  local file=$1 log=$scratch/log
  (cd "$work" && build/app/tavren-cli batch "$file" --output-dir "$file.out") >"$log" 2>&1 ||
    { cat "$log" >&2; failed "batch refused a CSV block: $file"; }
  cp "$file" "$scratch/places.csv"
}

count=0
kind="" lines=()
while IFS= read -r line; do
  if [[ $line == $'\036'* ]]; then
    mark=${line#$'\036'}
    if [[ $mark != end ]]; then kind=$mark lines=(); continue; fi
    count=$((count + 1))
    file=$scratch/block$count
    printf '%s\n' "${lines[@]}" >"$file"
    if [[ $kind != command && -n ${not_run[${lines[0]}]+set} ]]; then
      echo "README: a $kind block not run here: ${not_run[${lines[0]}]}"
      continue
    fi
    case $kind in
      command) run_command "${lines[0]}" ;;
      c) mv "$file" "$file.c" && run_c "$file.c" ;;
      c++ | cpp) mv "$file" "$file.cpp" && run_cxx "$file.cpp" ;;
      cmake) cmake_blocks+=("$file") ;;
      csv) mv "$file" "$file.csv" && run_csv "$file.csv" ;;
      *) failed "a \`\`\`$kind block, which this test does not know how to run: ${lines[0]}" ;;
    esac
    continue
  fi
  lines+=("$line")
done < <(blocks)
for first in "${!not_run[@]}"; do
  grep -qxF -- "$first" "$readme" || failed "\"$first\" is not in the README any more"
done

# Each CMake block in a project of its own whose target app is the C++
# blocks, through the installed CMake package.
for block in "${cmake_blocks[@]}"; do
  project=$block.project
  mkdir "$project"
  main=false
  for file in "${cxx_blocks[@]}"; do
    cat "$file" >>"$project/app.cpp"
    grep -q 'main *(' "$file" && main=true
  done
  $main || echo 'int main() { return 0; }' >>"$project/app.cpp"
  {
    echo "cmake_minimum_required(VERSION 3.25)"
    echo "project(readme CXX)"
    echo "add_executable(app app.cpp)"
    cat "$block"
  } >"$project/CMakeLists.txt"
  { cmake -S "$project" -B "$project/build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF && cmake --build "$project/build"; } >"$project.log" 2>&1 ||
    { cat "$project.log" >&2; failed "a CMake block did not build: $(head -1 "$block")"; }
done

# Each subcommand's examples, in the help's order, in a folder holding the
# README's places file.
examples=$scratch/examples
mkdir "$examples"
cp "$prefix/bin/tavren-cli" "$prefix/bin/tavren-plot" "$zones_module" "$examples/"
[[ -f $scratch/places.csv ]] && cp "$scratch/places.csv" "$examples/"
subcommands=$("$prefix/bin/tavren-cli" --help | awk '/^Subcommands:$/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF { print $1 }')
for sub in $subcommands; do
  found=false
  while IFS= read -r example; do
    found=true
    (cd "$examples" && bash -o pipefail -c "./$example") >"$scratch/log" 2>&1 </dev/null ||
      { cat "$scratch/log" >&2; failed "the example of $sub --help failed: $example"; }
  done < <("$prefix/bin/tavren-cli" "$sub" --help | sed -n '/^Examples:$/,$ s/^  \(tavren-cli .*\)/\1/p')
  $found || failed "tavren-cli $sub --help ends without an example"
done

# What the README says of the package and of the documents folder is what
# the install holds and the program says.
for library in "$prefix"/lib*/*.a; do
  grep -qF "$(basename "$library")" "$readme" ||
    failed "the README does not name the library $(basename "$library") the package holds"
done
folder_help=$("$prefix/bin/tavren-cli" generate --help | sed -n '/^Without --output/,/^$/p' | tr -s ' \n' ' ')
folder_list=${folder_help#*documents folder: }
folder_list=${folder_list%. }
flat_readme=$(tr -d '`' <"$readme" | tr -s ' \n' ' ')
[[ $flat_readme == *"$folder_list"* ]] ||
  failed "the README does not say where the file goes as generate --help does: $folder_list"

((fail == 0)) && echo "README: $count blocks checked against the installed Tavren, and every --help example"
exit $fail
