#!/usr/bin/env python3
"""Writes a data file as a C header of one const array, for a reader's byte
source: in flash on every processor, in PROGMEM on the AVR.

    embed.py ZAstro1.txt zastro1 > zastro1.h
"""
import sys


def main() -> int:
    if len(sys.argv) != 3 or not sys.argv[2].isidentifier():
        print("usage: embed.py FILE C-NAME > HEADER", file=sys.stderr)
        return 2
    path, name = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    upper = name.upper()
    out = [
        f"/* {path.split('/')[-1]}, {len(data)} bytes, made by embed.py. */",
        f"#ifndef {upper}_H",
        f"#define {upper}_H",
        "#if defined(__AVR__)",
        "#include <avr/pgmspace.h>",
        f"#define {upper}_IN_FLASH PROGMEM /* read it with memcpy_P */",
        "#else",
        f"#define {upper}_IN_FLASH",
        "#endif",
        f"#define {upper}_LENGTH {len(data)}UL",
        f"static const unsigned char {name}[{upper}_LENGTH] {upper}_IN_FLASH = {{",
    ]
    for i in range(0, len(data), 16):
        out.append("    " + ", ".join(f"0x{b:02x}" for b in data[i:i + 16]) + ",")
    out += ["};", f"#endif /* {upper}_H */", ""]
    sys.stdout.write("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
