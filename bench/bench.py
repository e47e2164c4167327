#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times nahodny_playlist on generated playlists beside what it can be measured against, and prints the ratios
as a Markdown table.

Usage: bench/bench.py [PROGRAM] [--baseline PROGRAM [--only-baseline]] [--sizes 1000,10000,...] [--pairs N]
                      [--draws LEN_TAHY] [--check] [--wine [WINE]]

For each size it writes a playlist.txt into a temporary folder and, in that folder, sets the program beside
  - the shell pipeline that prints the same listing:  tail -n +2 playlist.txt | paste - - - | shuf | awk ...
  - shuf alone (a shuffle, no exact order, no formatting):  tail -n +2 playlist.txt | paste - - - | shuf
  - the draws of the program's order alone, through the generator the program draws from (bench/len_tahy.cpp);
    the program's output is discarded here
  - with --baseline, another build of the program (of an older commit, say)
  - the program itself with its output to the null device (/dev/null, which Wine gives a Windows program as NUL,
    a character device): the figure is the run to the null device over the run to a file.
With --only-baseline the baseline alone is set beside it (and the peak memory of both measured): a build
without one piece of the program's machinery against the same build with it, say (CONTRIBUTING.md).
With --wine the program and the baseline are Windows programs, run under Wine, and only the null device and the
baseline are set beside them: the shell's tools, the draws of another C library and the peak memory of Wine's
process say nothing of a Windows program.
Each figure is the median ratio of N alternating pairs run one after the other (program, other, program,
other, ...), so that a moment when the machine is busier weighs on both sides of a pair alike. Output goes to
a file unless said. Every command is started the same way, so starting a process costs both sides the same;
the pipelines are started as `bash -c`, the shell being what starts and joins their processes.

"peak memory / file" is the program's peak resident set over the file's size. The peak is measured in runs of
its own: a child started straight from this script would inherit the script's own peak (Linux keeps the
larger of the two across exec), so the program is started from a small shell and waited for here as an
orphan (this script is made the subreaper of its descendants).

The output starts with the machine it was measured on: the processor's model name (lscpu), the cores this run may
use (taskset -c sets them) and that the runs were warm.

--check makes sure first that the program and the pipeline list the same records, each as often, and that the
program and the baseline print the same bytes. The figures are printed, never judged: the machine may be busy.

A run takes about a minute with the default sizes and pairs: on the standard error it says what it is doing at each step
of each size, and how far the pairs have got every few seconds.
"""
import argparse
import collections
import ctypes
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

PIPELINE = (
    "tail -n +2 playlist.txt | paste - - - | shuf | "
    "awk -F'\\t' '{printf \"meno interpreta: %s\\nmeno pesnicky: %s\\ndlzka skladby: %d:%d\\n\\n\","
    "$1,$2,int($3/60),$3%60}'"
)
LEN_SHUF = "tail -n +2 playlist.txt | paste - - - | shuf"

SLABIKY = ["ka", "ro", "mi", "la", "to", "ne", "va", "zu", "li", "da", "po", "se", "ti", "ko", "ra", "be"]

MIB = 1024 * 1024
PR_SET_CHILD_SUBREAPER = 36
# Within a step, a line on how far it has got at most this often (seconds).
OHLAS_KAZDYCH = 10

posledny_ohlas = time.monotonic()


def ohlas(text, len_obcas=False):
    """Says on the standard error what the run is doing; with len_obcas, only if nothing was said for
    OHLAS_KAZDYCH seconds."""
    global posledny_ohlas
    if len_obcas and time.monotonic() - posledny_ohlas < OHLAS_KAZDYCH:
        return
    print(f"bench: {text}", file=sys.stderr, flush=True)
    posledny_ohlas = time.monotonic()


def vymysli_meno(rng, slova):
    return " ".join(
        "".join(rng.choice(SLABIKY) for _ in range(rng.randint(1, 4))).capitalize() for _ in range(slova)
    )[:34]


def zapis_playlist(cesta, pocet, seed=42):
    rng = random.Random(seed)
    with open(cesta, "w", newline="\n") as f:
        f.write(f"{pocet}\n")
        for _ in range(pocet):
            f.write(f"{vymysli_meno(rng, rng.randint(1, 3))}\n{vymysli_meno(rng, rng.randint(1, 5))}\n"
                    f"{rng.randint(20, 900)}\n")


def spusti(prikaz, priecinok, vystup):
    """Wall time in seconds of one run of `prikaz` in `priecinok`, its standard output to the file `vystup`
    (os.devnull to discard it), standard input empty. Opening the file, which empties it, is not timed."""
    with open(vystup, "wb") as out:
        zaciatok = time.perf_counter()
        proces = subprocess.Popen(prikaz, cwd=priecinok, stdin=subprocess.DEVNULL, stdout=out)
        status = proces.wait()
        trvanie = time.perf_counter() - zaciatok
    if status != 0:
        sys.exit(f"{' '.join(prikaz)} failed with status {status}")
    return trvanie


def urob_zberacom_sirot():
    """Makes this script the subreaper of its descendants: an orphaned grandchild becomes its child."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit(f"bench: prctl(PR_SET_CHILD_SUBREAPER) failed: {os.strerror(ctypes.get_errno())}")


def zmeraj_spicku(program, priecinok, vystup):
    """The peak resident set in bytes of one run of `program`, its output to the file `vystup`.

    A small shell starts the program in the background, says its process id and ends; the program, now an
    orphan, is this script's child (see urob_zberacom_sirot), and its resources come from os.wait4. Its own
    peak starts from the shell's, a fraction of the program's, not from this script's."""
    shell = subprocess.Popen(["/bin/sh", "-c", '"$1" < /dev/null > "$2" & echo $!', "sh", program, vystup],
                             cwd=priecinok, stdout=subprocess.PIPE)
    pid = int(shell.communicate()[0])
    try:
        _, status, zdroje = os.wait4(pid, 0)
    except ChildProcessError:
        sys.exit("bench: the shell waited for the program itself, so its peak memory is lost")
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed with status {os.waitstatus_to_exitcode(status)}")
    return zdroje.ru_maxrss * 1024  # KiB on Linux


def zaznamy(vystup, preskoc_riadkov):
    """The records of a listing (one song's lines, each record ending with an empty line), each with the
    number of times it appears, after the first `preskoc_riadkov` lines."""
    with open(vystup, "rb") as f:
        for _ in range(preskoc_riadkov):
            f.readline()
        return collections.Counter(f.read().split(b"\n\n"))


def over_zhodu(priecinok, pocet, program, baseline):
    program_txt = os.path.join(priecinok, "kontrola_programu.txt")
    spusti([program], priecinok, program_txt)
    pipeline_txt = os.path.join(priecinok, "kontrola_pipeline.txt")
    spusti(["/bin/bash", "-c", PIPELINE], priecinok, pipeline_txt)
    # The program's listing follows a count line, an empty line and its title.
    if zaznamy(program_txt, 3) != zaznamy(pipeline_txt, 0):
        sys.exit(f"check: for {pocet} songs the program and the pipeline list different records")
    if baseline:
        baseline_txt = os.path.join(priecinok, "kontrola_baseline.txt")
        spusti([baseline], priecinok, baseline_txt)
        with open(program_txt, "rb") as a, open(baseline_txt, "rb") as b:
            if a.read() != b.read():
                sys.exit(f"check: for {pocet} songs the program and the baseline print different bytes")
        os.remove(baseline_txt)
    os.remove(program_txt)
    os.remove(pipeline_txt)
    ohlas(f"check: {pocet:,} songs: the same records as the pipeline"
          + (", the same bytes as the baseline" if baseline else ""))


def prikaz_programu(program, args):
    """The command that runs `program`: under Wine with --wine."""
    return [args.wine, program] if args.wine else [program]


def zmeraj_velkost(pocet, args):
    """Every figure for one size: the ratios' medians, the absolute medians in seconds, the peaks in bytes."""
    with tempfile.TemporaryDirectory(prefix="bench-") as priecinok:
        ohlas(f"{pocet:,} songs: writing the playlist")
        playlist = os.path.join(priecinok, "playlist.txt")
        zapis_playlist(playlist, pocet)
        velkost = os.path.getsize(playlist)
        vystup = os.path.join(priecinok, "vystup.txt")
        ine = os.path.join(priecinok, "ine.txt")

        program = prikaz_programu(args.program, args)
        # name: (the other command, its output, the program's output in this comparison)
        porovnania = {}
        if not args.wine and not args.only_baseline:
            porovnania["pipeline"] = (["/bin/bash", "-c", PIPELINE], ine, vystup)
            porovnania["shuf"] = (["/bin/bash", "-c", LEN_SHUF], ine, vystup)
            porovnania["tahy"] = ([args.draws, "playlist.txt"], os.devnull, os.devnull)
        # The program beside itself: to the null device, and to a file.
        if not args.only_baseline:
            porovnania["nul"] = (program, vystup, os.devnull)
        if args.baseline:
            porovnania["baseline"] = (prikaz_programu(args.baseline, args), ine, vystup)

        # One untimed run of each fills the page cache and checks that everything runs.
        ohlas(f"{pocet:,} songs: a first run of each command")
        spusti(program, priecinok, vystup)
        with open(vystup, "rb") as f:
            riadky = sum(1 for _ in f)
        if riadky != 3 + 4 * pocet:
            sys.exit(f"the program listed {riadky} lines for {pocet} songs")
        for prikaz, jeho_vystup, _ in porovnania.values():
            spusti(prikaz, priecinok, jeho_vystup)
        if args.check and not args.wine:
            over_zhodu(priecinok, pocet, args.program, args.baseline)

        pomery = {meno: [] for meno in porovnania}
        casy = {meno: [] for meno in porovnania}
        casy_programu = {vystup: [], os.devnull: []}
        ohlas(f"{pocet:,} songs: {args.pairs} alternating pairs of runs beside each of {len(porovnania)} commands")
        for par in range(args.pairs):
            ohlas(f"{pocet:,} songs: pair {par + 1} of {args.pairs}", len_obcas=True)
            for meno, (prikaz, jeho_vystup, vystup_programu) in porovnania.items():
                cas_programu = spusti(program, priecinok, vystup_programu)
                cas = spusti(prikaz, priecinok, jeho_vystup)
                pomery[meno].append(cas_programu / cas)
                casy[meno].append(cas)
                casy_programu[vystup_programu].append(cas_programu)
                if meno == "nul":
                    casy_programu[jeho_vystup].append(cas)  # the program to a file, too

        spicky = {}
        if not args.wine:
            ohlas(f"{pocet:,} songs: the peak memory, three runs" + (" of each build" if args.baseline else ""))
            spicky["program"] = statistics.median(zmeraj_spicku(args.program, priecinok, vystup) for _ in range(3))
        if args.baseline and not args.wine:
            spicky["baseline"] = statistics.median(zmeraj_spicku(args.baseline, priecinok, vystup) for _ in range(3))

    median = statistics.median
    return {
        "velkost": velkost,
        "pomery": {meno: median(hodnoty) for meno, hodnoty in pomery.items()},
        "casy": {meno: median(hodnoty) for meno, hodnoty in casy.items()},
        "program": median(casy_programu[vystup]),
        "program_nul": median(casy_programu[os.devnull]) if casy_programu[os.devnull] else None,
        "spicky": spicky,
    }


def stroj():
    """The machine the figures come from: the processor's model name (as lscpu gives it), the cores this run may
    use, and that the runs were warm (back to back, the file in the page cache)."""
    model = "an unknown processor"
    try:
        vystup = subprocess.run(["lscpu"], capture_output=True, text=True, check=True).stdout
        for riadok in vystup.splitlines():
            if riadok.startswith("Model name:"):
                model = riadok.split(":", 1)[1].strip()
                break
    except (OSError, subprocess.CalledProcessError):
        pass
    jadra = sorted(os.sched_getaffinity(0))
    return (f"Measured on {model}, {len(jadra)} of {os.cpu_count()} cores ({','.join(map(str, jadra))}), "
            "warm runs (back to back, the playlist in the page cache).")


def vypis_tabulky(vysledky, baseline, wine, len_baseline=False):
    # (heading, the figure of one size) of every column measured
    stlpce = [("songs", lambda p, v: f"{p:,}")]
    if not wine and not len_baseline:
        stlpce += [("program / pipeline", lambda p, v: f"{v['pomery']['pipeline']:.2f}"),
                   ("program / `shuf` alone", lambda p, v: f"{v['pomery']['shuf']:.2f}"),
                   ("program / draws alone", lambda p, v: f"{v['pomery']['tahy']:.2f}")]
    if not wine:
        stlpce.append(("peak memory / file", lambda p, v: f"{v['spicky']['program'] / v['velkost']:.2f}"))
    if not len_baseline:
        stlpce.append(("to the null device / to a file", lambda p, v: f"{v['pomery']['nul']:.2f}"))
    if baseline:
        stlpce.append(("program / baseline", lambda p, v: f"{v['pomery']['baseline']:.2f}"))
    vypis(stlpce, vysledky)

    print()
    c = lambda meno: lambda p, v: f"{v['casy'][meno] * 1e3:.1f}"
    stlpce = [("songs", lambda p, v: f"{p:,}"), ("file MiB", lambda p, v: f"{v['velkost'] / MIB:.2f}"),
              ("program ms", lambda p, v: f"{v['program'] * 1e3:.1f}")]
    if not wine and not len_baseline:
        stlpce += [("pipeline ms", c("pipeline")), ("`shuf` alone ms", c("shuf"))]
    if not len_baseline:
        stlpce.append(("program ms, to the null device", lambda p, v: f"{v['program_nul'] * 1e3:.1f}"))
    if not wine and not len_baseline:
        stlpce.append(("draws alone ms", c("tahy")))
    if not wine:
        stlpce.append(("program peak MiB", lambda p, v: f"{v['spicky']['program'] / MIB:.1f}"))
    if baseline:
        stlpce.append(("baseline ms", c("baseline")))
        if not wine:
            stlpce.append(("baseline peak MiB", lambda p, v: f"{v['spicky']['baseline'] / MIB:.1f}"))
    vypis(stlpce, vysledky)


def vypis(stlpce, vysledky):
    """A Markdown table: a row per size, a column per (heading, figure)."""
    print("| " + " | ".join(nadpis for nadpis, _ in stlpce) + " |")
    print("|" + "---:|" * len(stlpce))
    for pocet, v in vysledky.items():
        print("| " + " | ".join(hodnota(pocet, v) for _, hodnota in stlpce) + " |")


def main():
    tu = os.path.dirname(os.path.abspath(__file__))
    zostava = os.path.join(tu, "..", "build", "default")
    parser = argparse.ArgumentParser(description="Times nahodny_playlist beside a shell pipeline, shuf alone, "
                                     "the draws of its order alone and, if given, a baseline build of it.")
    parser.add_argument("program", nargs="?", default=os.path.join(zostava, "nahodny_playlist"),
                        help="the program to measure (default: the default preset's build)")
    parser.add_argument("--baseline", metavar="PROGRAM", help="another build of nahodny_playlist to set beside it")
    parser.add_argument("--only-baseline", action="store_true",
                        help="set only the baseline beside the program (one piece of the machinery on its own)")
    parser.add_argument("--sizes", default="1000,10000,100000,1000000", help="songs per playlist, comma-separated")
    parser.add_argument("--pairs", type=int, default=11, help="alternating pairs per figure (default 11)")
    parser.add_argument("--draws", default=os.path.join(zostava, "bench", "len_tahy"),
                        help="the draws-alone program, bench/len_tahy.cpp (default: its build in the default preset)")
    parser.add_argument("--check", action="store_true",
                        help="first check that the program lists the pipeline's records (and the baseline's bytes)")
    parser.add_argument("--wine", nargs="?", const="wine", metavar="WINE",
                        help="run the program and the baseline, Windows programs, under Wine (default: wine)")
    args = parser.parse_args()
    if args.only_baseline and not args.baseline:
        parser.error("--only-baseline needs --baseline")
    if args.pairs < 1:
        parser.error("--pairs must be at least 1")
    velkosti = [int(n) for n in args.sizes.split(",")]
    if any(n < 1 for n in velkosti):
        parser.error("--sizes must be positive")
    if args.wine:
        # Wine's own messages stay out of the runs.
        os.environ["WINEDEBUG"] = "-all"
    for moznost in ("program", "baseline", "draws"):
        cesta = getattr(args, moznost)
        if cesta is None or (moznost == "draws" and args.wine):
            continue
        cesta = os.path.abspath(cesta)
        if not os.access(cesta, os.X_OK):
            sys.exit(f"bench: no program at {cesta} (build it: cmake --workflow --preset test)")
        setattr(args, moznost, cesta)
    urob_zberacom_sirot()

    ohlas(f"{args.pairs} alternating pairs per figure, program {args.program}"
          + (f", baseline {args.baseline}" if args.baseline else ""))
    vysledky = {}
    for pocet in velkosti:
        zaciatok = time.perf_counter()
        vysledky[pocet] = zmeraj_velkost(pocet, args)
        ohlas(f"{pocet:,} songs measured in {time.perf_counter() - zaciatok:.0f} s")
    print(stroj())
    print()
    vypis_tabulky(vysledky, args.baseline, args.wine, args.only_baseline)


if __name__ == "__main__":
    main()
