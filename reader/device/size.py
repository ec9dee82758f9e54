#!/usr/bin/env python3
"""The reader's size on the processors it is for, from the builds: flash and
static RAM at -Os (a program that calls every public function, against the
same program without them), the state a file keeps (sizeof tavren_file), the
deepest stack of each public function (its frame from -fstack-usage, and its
callees' through the call graph of the linked program, return addresses on
the AVR counted), and the AVR's cycles to open a file and to read one day's
values (simavr). Prints the Markdown table of reader/README.md; with --check
README, fails when the table there differs; with --write README, renews it.

    size.py BUILD-FOLDER DATA-HEADER [--check|--write README]
"""
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
READER = HERE.parent
BEGIN = "<!-- The table below is made by reader/device/size.py (make device checks it). -->"
END = "<!-- End of the table. -->"
PUBLIC = ["tavren_open", "tavren_parse", "tavren_sun_times", "tavren_dst_at", "tavren_sign_at",
          "tavren_moon_times", "tavren_moon_times_from", "tavren_moon_range",
          "tavren_day_number", "tavren_date_of_day", "tavren_date_valid"]
FLAGS = ["-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror", "-Os", "-ffunction-sections",
         "-fdata-sections", f"-I{READER}"]
PICOLIBC = ["--specs=picolibc.specs", "-Wl,--defsym=__flash=0x00000000",
            "-Wl,--defsym=__flash_size=0x400000", "-Wl,--defsym=__ram=0x20000000",
            "-Wl,--defsym=__ram_size=0x400000"]
AVR_HZ = 16_000_000
TARGETS = {
    "AVR (ATmega328P)": ("avr-", ["-mmcu=atmega328p"], []),
    "Cortex-M0+": ("arm-none-eabi-", ["-mcpu=cortex-m0plus", "-mthumb"], PICOLIBC),
    "Cortex-M4": ("arm-none-eabi-", ["-mcpu=cortex-m4", "-mthumb"], PICOLIBC),
}


def run(*command, cwd=None):
    done = subprocess.run(command, capture_output=True, text=True, cwd=cwd)
    if done.returncode != 0:
        raise SystemExit(f"size.py: {' '.join(command)} failed:\n{done.stderr}")
    return done.stdout


def sizes(tool, elf):
    text, data, bss = run(tool + "size", str(elf)).splitlines()[1].split()[:3]
    return int(text), int(data), int(bss)


def frames(su_file):
    """Each function's own frame in bytes, from -fstack-usage."""
    result = {}
    for line in su_file.read_text().splitlines():
        place, size, kind = line.split("\t")
        if kind != "static" and not kind.endswith("bounded"):
            raise SystemExit(f"size.py: {place} has a stack frame of no fixed size ({kind})")
        result[place.rsplit(":", 1)[-1]] = int(size)
    return result


def call_graph(tool, elf):
    """Callees of each function of the program, and the frames of the library
    helpers that have no -fstack-usage line, from their pushes."""
    calls, pushed, current = {}, {}, None
    for line in run(tool + "objdump", "-d", str(elf)).splitlines():
        header = re.match(r"^[0-9a-f]+ <([\w.]+)>:$", line)
        if header:
            current = header.group(1)
            calls[current], pushed[current] = set(), 0
            continue
        if current is None:
            continue
        # A call or a jump to another function (a tail call): AVR objdump names
        # the target after a ";", ARM's after the address.
        call = re.search(r"\t(r?call|r?jmp|bl|blx|b(\.w)?)\s.*<([\w.]+?)(\+0x[0-9a-f]+)?>", line)
        if call and call.group(3) != current:
            calls[current].add(call.group(3))
        if re.search(r"\t(icall|eicall|blx\s+r\d+)\b", line):
            calls[current].add("(byte source)")
        if re.search(r"\tpush\s+r\d+$", line):
            pushed[current] += 1
        arm_push = re.search(r"\tpush\s+\{([^}]*)\}", line)
        if arm_push:
            pushed[current] += 4 * len(arm_push.group(1).split(","))
        arm_sub = re.search(r"\tsub\s+sp,\s*#(\d+)", line)
        if arm_sub:
            pushed[current] += int(arm_sub.group(1))
    return calls, pushed


def deepest(name, own, calls, pushed, return_bytes, seen=()):
    if name in seen:
        raise SystemExit(f"size.py: {name} calls itself")
    if name == "(byte source)":
        return 0
    frame = own.get(name, pushed.get(name, 0)) + return_bytes
    return frame + max((deepest(c, own, calls, pushed, return_bytes, seen + (name,))
                        for c in calls.get(name, ())), default=0)


def measure(build, name, prefix, arch, link):
    out = build / re.sub(r"\W+", "-", name).strip("-").lower()
    out.mkdir(parents=True, exist_ok=True)
    gcc = [prefix + "gcc", *FLAGS, *arch]
    run(*gcc, "-fstack-usage", "-c", str(READER / "tavren_reader.c"), "-o", "tavren_reader.o",
        cwd=out)
    for variant, extra in (("with", ["-DWITH_READER", "tavren_reader.o"]), ("without", []),
                           ("sunrise", ["-DSUNRISE_ONLY", "tavren_reader.o"])):
        run(*gcc, *link, "-Wl,--gc-sections", "-Wl,--undefined=tavren_file_size",
            str(HERE / "size_probe.c"), *extra,
            "-o", f"{variant}.elf", cwd=out)
    with_reader, without = sizes(prefix, out / "with.elf"), sizes(prefix, out / "without.elf")
    sunrise = sizes(prefix, out / "sunrise.elf")
    flash = (with_reader[0] + with_reader[1]) - (without[0] + without[1])
    sunrise_flash = (sunrise[0] + sunrise[1]) - (without[0] + without[1])
    ram = (with_reader[1] + with_reader[2]) - (without[1] + without[2])
    state = next(int(f.split()[1], 16) for f in run(prefix + "nm", "-S", str(out / "with.elf"))
                 .splitlines() if f.endswith(" tavren_file_size"))
    own = frames(out / "tavren_reader.su")
    calls, pushed = call_graph(prefix, out / "with.elf")
    return_bytes = 2 if prefix == "avr-" else 0
    stacks = {f: deepest(f, own, calls, pushed, return_bytes) for f in PUBLIC}
    return flash, ram, state, stacks, sunrise_flash


def cycles(build, header):
    out = build / "cycles"
    out.mkdir(parents=True, exist_ok=True)
    run("avr-gcc", *FLAGS, "-mmcu=atmega328p", f"-I{HERE}", f"-I{pathlib.Path(header).parent}",
        str(HERE / "cycles_avr.c"), str(HERE / "board_avr.c"), str(READER / "tavren_reader.c"),
        "-o", str(out / "cycles.elf"))
    result = subprocess.run([str(build / "simavr_run"), "atmega328p", str(AVR_HZ),
                             str(out / "cycles.elf")], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"size.py: the cycle count failed: {result.stderr}")
    counts = [int(c) for c in re.findall(r"^cycles (\d+)$", result.stderr, re.M)]
    return counts[0], counts[1:]


def table(build, header):
    rows = {name: measure(build, name, *target) for name, target in TARGETS.items()}
    opening, days = cycles(build, header)
    avr = rows["AVR (ATmega328P)"]
    avr_ram = avr[1] + avr[2] + max(avr[3].values())
    worst = max(days)

    def verdict(value, limit):
        return "met" if value <= limit else "not met"

    lines = ["| | " + " | ".join(rows) + " |", "|---|" + "---:|" * len(rows)]
    lines.append("| flash, bytes | " + " | ".join(str(r[0]) for r in rows.values()) + " |")
    lines.append("| flash for a sunrise only (`tavren_open`, `tavren_sun_times`, `tavren_dst_at`), "
                 "bytes | " + " | ".join(str(r[4]) for r in rows.values()) + " |")
    lines.append("| static RAM, bytes | " + " | ".join(str(r[1]) for r in rows.values()) + " |")
    lines.append("| state of a file (`tavren_file`), bytes | " +
                 " | ".join(str(r[2]) for r in rows.values()) + " |")
    for f in PUBLIC:
        lines.append(f"| deepest stack of `{f}`, bytes | " +
                     " | ".join(str(r[3][f]) for r in rows.values()) + " |")
    lines += [
        "",
        f"On the AVR at {AVR_HZ // 1_000_000} MHz, with the file in PROGMEM "
        f"(`testdata/default-2024-12-21.txt`, {len(days)} days):",
        "",
        "| | cycles | ms | target | |",
        "|---|---:|---:|---:|---|",
        f"| opening the file (`tavren_open`) | {opening} | {opening / AVR_HZ * 1000:.1f} | | |",
        f"| one day's values, slowest day | {worst} | {worst / AVR_HZ * 1000:.1f} | 50 ms | "
        f"{verdict(worst, AVR_HZ // 20)} |",
        f"| one day's values, mean | {sum(days) // len(days)} | "
        f"{sum(days) / len(days) / AVR_HZ * 1000:.1f} | | |",
        f"| flash, every function | {avr[0]} bytes | | 8192 bytes | {verdict(avr[0], 8192)} |",
        f"| flash, a sunrise only | {avr[4]} bytes | | 8192 bytes | {verdict(avr[4], 8192)} |",
        f"| RAM: static, state and deepest stack | {avr_ram} bytes | | 256 bytes | "
        f"{verdict(avr_ram, 256)} |",
    ]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) not in (3, 5) or (len(sys.argv) == 5 and sys.argv[3] not in ("--check", "--write")):
        print(__doc__, file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1]).resolve()
    made = table(build, sys.argv[2])
    if len(sys.argv) == 3:
        sys.stdout.write(made)
        return 0
    readme = pathlib.Path(sys.argv[4])
    text = readme.read_text()
    start, end = text.index(BEGIN) + len(BEGIN) + 1, text.index(END)
    if sys.argv[3] == "--write":
        readme.write_text(text[:start] + "\n" + made + "\n" + text[end:])
        return 0
    if text[start:end].strip() != made.strip():
        sys.stderr.write(f"device: the size table in {readme} is not the builds'; now:\n{made}"
                         f"renew it with: make device DEVICE_SIZES=write\n")
        return 1
    print(f"device: the size table in {readme} is the builds'")
    return 0


if __name__ == "__main__":
    sys.exit(main())
