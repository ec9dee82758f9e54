#!/usr/bin/env python3
"""The reader as an Arduino library and a PlatformIO one: assembles
BUILD/TavrenReader (library.properties, library.json, src/ with the reader,
examples/Sunrise with its file in PROGMEM) and its zip for the IDE's "Add .ZIP
Library", checks both manifests' form against the folder, builds the example
with avr-g++ and avr-gcc as the IDE would (over a stand-in of the core's
Serial, arduino_shim/) and runs it in simavr, where it must print the
sunrise of its file.

    arduino.py BUILD-FOLDER SIMAVR-RUN
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
READER = HERE.parent
ROOT = READER.parent
# The example's file and what it must print: 3 July 2025 at 41 23 N, 2 11 E,
# 05:24 standard time, 06:24 on the summer clock.
EXAMPLE_FILE = ROOT / "testdata" / "default-2024-12-21.txt"
EXPECTED = "Sunrise 06:24\r\n"
PROPERTIES = ["name", "version", "author", "maintainer", "sentence", "paragraph", "category",
              "url", "architectures", "includes"]
CATEGORIES = ["Display", "Communication", "Signal Input/Output", "Sensors", "Device Control",
              "Timing", "Data Storage", "Data Processing", "Other"]


def fail(message):
    raise SystemExit(f"device: the Arduino library: {message}")


def assemble(build):
    library = build / "TavrenReader"
    if library.exists():
        shutil.rmtree(library)
    (library / "src").mkdir(parents=True)
    for name in ("library.properties", "library.json"):
        shutil.copy(READER / "arduino" / name, library / name)
    for name in ("tavren_reader.h", "tavren_reader.c"):
        shutil.copy(READER / name, library / "src" / name)
    shutil.copytree(READER / "arduino" / "examples", library / "examples")
    header = subprocess.run([sys.executable, str(HERE / "embed.py"), str(EXAMPLE_FILE), "zastro1"],
                            check=True, capture_output=True, text=True).stdout
    (library / "examples" / "Sunrise" / "zastro1.h").write_text(header)
    with zipfile.ZipFile(build / "TavrenReader.zip", "w", zipfile.ZIP_DEFLATED) as archive:
        for path in sorted(library.rglob("*")):
            archive.write(path, path.relative_to(build))
    return library


def check_form(library):
    lines = (library / "library.properties").read_text().splitlines()
    properties = dict(line.split("=", 1) for line in lines if line and not line.startswith("#"))
    missing = [key for key in PROPERTIES if not properties.get(key)]
    if missing:
        fail(f"library.properties lacks {', '.join(missing)}")
    if not re.fullmatch(r"\d+\.\d+\.\d+", properties["version"]):
        fail(f"library.properties: version {properties['version']} is not MAJOR.MINOR.PATCH")
    if properties["category"] not in CATEGORIES:
        fail(f"library.properties: no category {properties['category']}")
    project = re.search(r"project\(Tavren VERSION (\S+)", (ROOT / "CMakeLists.txt").read_text())
    manifest = json.loads((library / "library.json").read_text())
    for key in ("name", "version", "description", "frameworks", "platforms"):
        if not manifest.get(key):
            fail(f"library.json lacks {key}")
    versions = {properties["version"], manifest["version"], project.group(1)}
    if len(versions) != 1:
        fail(f"library.properties, library.json and CMakeLists.txt give versions {sorted(versions)}")
    headers = [properties["includes"], manifest.get("headers")]
    for header in headers:
        if not (library / manifest["build"]["includeDir"] / header).is_file():
            fail(f"no {header} in {manifest['build']['includeDir']}/")
    for example in manifest["examples"]:
        folder = library / example["base"]
        for name in example["files"]:
            if not (folder / name).is_file():
                fail(f"library.json names {example['base']}/{name}, which is not there")
    for sketch_folder in (library / "examples").iterdir():
        if not (sketch_folder / f"{sketch_folder.name}.ino").is_file():
            fail(f"examples/{sketch_folder.name} holds no {sketch_folder.name}.ino")


def build_and_run(build, library, simavr_run):
    out = build / "arduino-example"
    out.mkdir(exist_ok=True)
    common = ["-mmcu=atmega328p", "-Os", "-Wall", "-Wextra", "-Werror",
              f"-I{library / 'src'}", f"-I{HERE / 'arduino_shim'}"]
    sketch = library / "examples" / "Sunrise"
    subprocess.run(["avr-gcc", *common, "-std=c99", "-pedantic", "-c",
                    str(library / "src" / "tavren_reader.c"), "-o", str(out / "tavren_reader.o")],
                   check=True)
    subprocess.run(["avr-g++", *common, "-x", "c++", "-include", "Arduino.h", f"-I{sketch}",
                    str(sketch / "Sunrise.ino"), "-x", "none", str(out / "tavren_reader.o"),
                    "-o", str(out / "Sunrise.elf")], check=True)
    shown = subprocess.run([simavr_run, "atmega328p", "16000000", str(out / "Sunrise.elf")],
                           capture_output=True, timeout=120)
    printed = shown.stdout.decode("ascii", "replace")
    if shown.returncode != 0 or printed != EXPECTED:
        fail(f"the example printed {printed!r} (status {shown.returncode}), not {EXPECTED!r}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1]).resolve()
    library = assemble(build)
    check_form(library)
    build_and_run(build, library, sys.argv[2])
    print(f"device: the Arduino and PlatformIO library {build / 'TavrenReader.zip'}: its form, and "
          f"its example in simavr: {EXPECTED.strip()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
