#!/usr/bin/env python3
"""Compare the data files of two tavren-cli builds over random settings.

    tools/sweep_bytes.py OLD_CLI NEW_CLI [--count N] [--method reference|precise|both]
                         [--seed S] [--jobs J] [--show-diffs DIR]

Each case draws a place, a zone from -12 to +14, a date range (sometimes
reversed, sometimes long), the daylight-saving rules, which blocks to write and
a CPU set for each run (taskset, so that the run's thread count varies), runs
both builds with `generate --output -` and compares their exit codes and bytes.
Prints one line of counts per method; exits 1 when any case differs.
"""
import argparse
import concurrent.futures
import os
import random
import subprocess
import sys

WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
OCCURRENCES = ["First", "Second", "Third", "Fourth", "Last"]
TIMEOUT = 60  # seconds a run may take; a case where both runs take longer counts apart


def rule(rng):
    at = rng.randrange(24)
    new = (at + rng.choice([1, -1, 2])) % 24
    return (f"{rng.choice(OCCURRENCES)} {rng.choice(WEEKDAYS)} of {rng.choice(MONTHS)} "
            f"at {at:02d}:00 is {new:02d}:00")


def case(rng, method):
    lat = rng.randint(0, 89)
    lon = rng.randint(0, 179)
    start_year = rng.choice([rng.randint(1995, 2035), rng.randint(1912, 2085)])
    start = f"{start_year}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"
    length = rng.choice([0, 1, 30, 365, 366, rng.randint(-10, 900)])
    y, m, d = (int(x) for x in start.split("-"))
    import datetime
    try:
        end = (datetime.date(y, m, d) + datetime.timedelta(days=length)).isoformat()
    except OverflowError:
        end = start
    args = ["generate", "--method", method,
            "--latitude", f"{lat} {rng.randint(0, 59)} {rng.choice('NS')}",
            "--longitude", f"{lon} {rng.randint(0, 59)} {rng.choice('EW')}",
            "--zone", f"{rng.randint(-12, 14):+d}",
            "--from", start, "--to", end,
            "--dst1", rule(rng), "--dst2", rule(rng), "--output", "-"]
    for flag in ["--no-sun", "--no-dst", "--no-signs", "--no-moon"]:
        if rng.random() < 0.15:
            args.append(flag)
    return args


def run(cli, args, cpus):
    cores = os.cpu_count() or 1
    cpu_list = ",".join(str(c % cores) for c in cpus)
    try:
        p = subprocess.run(["taskset", "-c", cpu_list, cli] + args, capture_output=True,
                           timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return "timeout", b""
    return p.returncode, p.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--method", default="both")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--show-diffs", default="")
    o = ap.parse_args()
    methods = ["reference", "precise"] if o.method == "both" else [o.method]
    rng = random.Random(o.seed)
    cases = []
    for i in range(o.count):
        method = methods[i % len(methods)]
        args = case(rng, method)
        cores = os.cpu_count() or 1
        old_cpus = rng.sample(range(cores), rng.randint(1, min(cores, 8)))
        new_cpus = rng.sample(range(cores), rng.randint(1, min(cores, 8)))
        cases.append((method, args, old_cpus, new_cpus))

    def one(c):
        method, args, old_cpus, new_cpus = c
        a = run(o.old, args, old_cpus)
        b = run(o.new, args, new_cpus)
        return c, a, b

    counts = {m: {"same": 0, "differ": 0, "refused": 0, "timeout": 0} for m in methods}
    differing = []
    with concurrent.futures.ThreadPoolExecutor(o.jobs) as pool:
        for c, a, b in pool.map(one, cases):
            method = c[0]
            if a != b:
                counts[method]["differ"] += 1
                differing.append((c, a, b))
            else:
                counts[method]["same"] += 1
                if a[0] == "timeout":
                    counts[method]["timeout"] += 1
                    print("both ran out of time:", " ".join(c[1]), file=sys.stderr)
                elif a[0] != 0:
                    counts[method]["refused"] += 1
    for m in methods:
        n = counts[m]
        print(f"{m}: {n['same'] + n['differ']} cases, {n['same']} identical "
              f"({n['refused']} of them refused by both, {n['timeout']} over {TIMEOUT} s in both), "
              f"{n['differ']} differ")
    if o.show_diffs:
        os.makedirs(o.show_diffs, exist_ok=True)
        for k, (c, a, b) in enumerate(differing):
            with open(os.path.join(o.show_diffs, f"{k}.args"), "w") as f:
                f.write(" ".join(repr(x) for x in c[1]) + "\n")
            with open(os.path.join(o.show_diffs, f"{k}.old"), "wb") as f:
                f.write(a[1])
            with open(os.path.join(o.show_diffs, f"{k}.new"), "wb") as f:
                f.write(b[1])
    for c, a, b in differing[:10]:
        print("differs:", " ".join(c[1]), "exit", a[0], b[0], file=sys.stderr)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
