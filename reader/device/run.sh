#!/usr/bin/env bash
# The reader on the processors it is for: the device test (device_test.c)
# built for the PC and for each processor, on each data file, and run there:
# an ATmega328P in simavr (the file in PROGMEM), a Cortex-M3 board in
# qemu-system-arm (the file in flash), big-endian 32-bit PowerPC and 32-bit ARM
# Linux in qemu-user. Each must print the PC's bytes. The reader and the test
# build without a warning at -Wall -Wextra -pedantic -std=c99 everywhere.
# Then the Arduino and PlatformIO library with its example (arduino.py), and
# the size table of reader/README.md against the builds (size.py; with
# DEVICE_SIZES=write it is renewed instead).
#   reader/device/run.sh BUILD-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
reader=$(dirname "$here")
testdata=$(dirname "$reader")/testdata
out=$1
mkdir -p "$out"
# The two reference files and a file of the precise method.
FILES=("$testdata/default-2024-12-21.txt" "$testdata/south-2024-12-21.txt"
  "$testdata/precise-2024-12-21.txt")
CFLAGS=(-std=c99 -pedantic -Wall -Wextra -Werror -I "$reader" -I "$here")
SOURCES=("$here/device_test.c" "$reader/tavren_reader.c")

gcc -std=c99 -Wall -Wextra -Werror -O2 "$here/simavr_run.c" -lsimavr -o "$out/simavr_run"

# build PLATFORM FOLDER: the test program of the file whose header is in FOLDER.
build() {
  local platform=$1 dir=$2
  local flags=("${CFLAGS[@]}" -I "$dir")
  case $platform in
    pc) gcc "${flags[@]}" -O2 "${SOURCES[@]}" "$here/board_stdio.c" -o "$dir/pc" ;;
    avr) avr-gcc "${flags[@]}" -mmcu=atmega328p -Os "${SOURCES[@]}" "$here/board_avr.c" -o "$dir/avr" ;;
    cortex-m3)
      arm-none-eabi-gcc "${flags[@]}" -mcpu=cortex-m3 -mthumb -Os --specs=picolibc.specs \
        --oslib=semihost --crt0=semihost -Wl,--defsym=__flash=0x00000000 \
        -Wl,--defsym=__flash_size=0x400000 -Wl,--defsym=__ram=0x20000000 \
        -Wl,--defsym=__ram_size=0x400000 "${SOURCES[@]}" "$here/board_stdio.c" -o "$dir/cortex-m3"
      ;;
    powerpc) powerpc-linux-gnu-gcc "${flags[@]}" -O2 -static "${SOURCES[@]}" "$here/board_stdio.c" -o "$dir/powerpc" ;;
    armhf) arm-linux-gnueabihf-gcc "${flags[@]}" -O2 -static "${SOURCES[@]}" "$here/board_stdio.c" -o "$dir/armhf" ;;
  esac
}

# run PLATFORM FOLDER: its output in FOLDER/PLATFORM.txt.
run() {
  local platform=$1 dir=$2
  case $platform in
    pc) "$dir/pc" ;;
    avr) "$out/simavr_run" atmega328p 16000000 "$dir/avr" ;;
    cortex-m3)
      timeout 300 qemu-system-arm -M mps2-an385 -nographic -monitor none -serial none \
        -chardev stdio,id=semihosting -semihosting-config enable=on,target=native,chardev=semihosting \
        -kernel "$dir/cortex-m3"
      ;;
    powerpc) qemu-ppc "$dir/powerpc" ;;
    armhf) qemu-arm "$dir/armhf" ;;
  esac >"$dir/$platform.txt"
}

PLATFORMS=(pc avr cortex-m3 powerpc armhf)
failed=0
for file in "${FILES[@]}"; do
  name=$(basename "$file" .txt)
  dir="$out/$name"
  mkdir -p "$dir"
  python3 "$here/embed.py" "$file" device_file >"$dir/device_file.h"
  # Side by side; a build or run that fails stops the whole.
  pids=()
  for platform in "${PLATFORMS[@]}"; do build "$platform" "$dir" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid"; done
  pids=()
  for platform in "${PLATFORMS[@]}"; do run "$platform" "$dir" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || { echo "device: $name: a run failed" >&2; failed=1; }; done
  for platform in "${PLATFORMS[@]}"; do
    [[ $platform == pc ]] && continue
    if cmp -s "$dir/pc.txt" "$dir/$platform.txt"; then
      echo "device: $name on $platform: the PC's $(wc -l <"$dir/pc.txt") lines, byte for byte"
    else
      echo "device: $name on $platform differs from the PC:" >&2
      diff "$dir/pc.txt" "$dir/$platform.txt" | head -5 >&2 || true
      failed=1
    fi
  done
done
python3 "$here/arduino.py" "$out" "$out/simavr_run" || failed=1
# The example of reader/README.md, as an AVR firmware would compile it.
mkdir -p "$out/readme"
awk '/^```c$/ { on = 1; next } /^```$/ { if (on) exit } on' "$reader/README.md" >"$out/readme/example.c"
python3 "$here/embed.py" "$testdata/default-2024-12-21.txt" zastro1 >"$out/readme/zastro1.h"
if avr-gcc "${CFLAGS[@]}" -I "$out/readme" -mmcu=atmega328p -Os -c "$out/readme/example.c" \
  -o "$out/readme/example.o"; then
  echo "device: the example of reader/README.md compiles for the AVR"
else
  failed=1
fi
mode=--check
[[ ${DEVICE_SIZES:-} == write ]] && mode=--write
python3 "$here/size.py" "$out" "$out/default-2024-12-21/device_file.h" $mode "$reader/README.md" || failed=1
exit $failed
