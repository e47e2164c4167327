#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times nahodny_playlist on generated playlists and sets it beside a shell pipeline that shuffles the same file.

Usage: bench/bench.py [PROGRAM] [--sizes 1000,10000,...]

For each size it writes a playlist.txt into a temporary folder, runs the program there with its output going
to a file, and runs
    tail -n +2 playlist.txt | paste - - - | shuf | awk ...
on the same file. It prints the wall time and the peak resident memory of each (for the pipeline, of its
largest process), best of three runs.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

GNU_TIME = "/usr/bin/time"  # Debian's package "time"

PIPELINE = (
    "tail -n +2 playlist.txt | paste - - - | shuf | "
    "awk -F'\\t' '{printf \"meno interpreta: %s\\nmeno pesnicky: %s\\ndlzka skladby: %d:%d\\n\\n\","
    "$1,$2,int($3/60),$3%60}'"
)

SYLLABLES = ["ka", "ro", "mi", "la", "to", "ne", "va", "zu", "li", "da", "po", "se", "ti", "ko", "ra", "be"]


def name(rng, words):
    return " ".join(
        "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 4))).capitalize() for _ in range(words)
    )[:34]


def write_playlist(path, count, seed=42):
    rng = random.Random(seed)
    with open(path, "w", newline="\n") as f:
        f.write(f"{count}\n")
        for _ in range(count):
            f.write(f"{name(rng, rng.randint(1, 3))}\n{name(rng, rng.randint(1, 5))}\n{rng.randint(20, 900)}\n")


def measure(command, folder):
    """Best wall time of three runs and the peak memory in KiB of the largest process.

    GNU time does the measuring: a child started straight from Python would count the Python process's own
    memory as its peak."""
    best, peak = None, 0
    for _ in range(3):
        with open(os.path.join(folder, "out.txt"), "wb") as out, open(os.devnull, "rb") as nothing:
            start = time.perf_counter()
            proc = subprocess.run([GNU_TIME, "-f", "%M", "-o", os.path.join(folder, "time.txt")] + command,
                                  cwd=folder, stdin=nothing, stdout=out)
            elapsed = time.perf_counter() - start
        if proc.returncode != 0:
            sys.exit(f"{command} failed with {proc.returncode}")
        with open(os.path.join(folder, "time.txt")) as f:
            kib = int(f.read().split()[-1])
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, kib)
    return best, peak


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?",
                        default=os.path.join(here, "..", "build", "default", "nahodny_playlist"))
    parser.add_argument("--sizes", default="1000,10000,100000,1000000")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.path.exists(GNU_TIME):
        sys.exit("bench needs GNU time: apt-get install -y time")

    print(f"{'songs':>9} {'file MiB':>9} | {'program s':>9} {'peak MiB':>9} {'x file':>7} | "
          f"{'pipeline s':>10} {'peak MiB':>9}")
    for count in (int(n) for n in args.sizes.split(",")):
        with tempfile.TemporaryDirectory() as folder:
            playlist = os.path.join(folder, "playlist.txt")
            write_playlist(playlist, count)
            size = os.path.getsize(playlist)
            prog_time, prog_peak = measure([program], folder)
            lines = sum(1 for _ in open(os.path.join(folder, "out.txt"), "rb"))
            if lines != 3 + 4 * count:
                sys.exit(f"the program listed {lines} lines for {count} songs")
            pipe_time, pipe_peak = measure(["/bin/bash", "-c", PIPELINE], folder)
        mib = 1024 * 1024
        print(f"{count:>9} {size / mib:>9.2f} | {prog_time:>9.3f} {prog_peak / 1024:>9.1f} "
              f"{prog_peak * 1024 / size:>7.2f} | {pipe_time:>10.3f} {pipe_peak / 1024:>9.1f}")


if __name__ == "__main__":
    main()
