#!/usr/bin/env python3
"""Times commands side by side: round after round, each command once per
round, in an order that turns by one each round, so that a machine busy with
other work weighs on every command alike.

    bench/side_by_side.py [--rounds N] [--warmup N] [--csv FILE] NAME=COMMAND ...

The first command is the yardstick (`cat` of the file, say): for every other
command the summary gives its mean wall time and processor time (user and
system, every thread), and the mean of its ratio to the yardstick's within
the same round, with the standard error of that mean: two commands whose
ratios differ by less than two or three such errors are not told apart. A COMMAND is split as a shell would split it (no shell is
started); "< FILE" gives its standard input. Standard output goes to
/dev/null. --csv writes one row per command and round.
"""

import argparse
import os
import shlex
import statistics
import sys
import time


def parse(named):
    name, _, command = named.partition("=")
    words = shlex.split(command)
    stdin = None
    if "<" in words:
        at = words.index("<")
        stdin = words[at + 1]
        del words[at : at + 2]
    return name, words, stdin


def run_once(words, stdin):
    """Wall time and processor time (user + system) of one run, in seconds.
    posix_spawn starts the command without a copy of this process, whose
    time would count as the command's."""
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, stdin or os.devnull, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
    ]
    start = time.perf_counter()
    pid = os.posix_spawnp(words[0], words, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(words)} failed with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def standard_error(values):
    return statistics.stdev(values) / len(values) ** 0.5


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--csv")
    parser.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    commands = [parse(c) for c in args.commands]

    for _ in range(args.warmup):
        for _, words, stdin in commands:
            run_once(words, stdin)
    times = {name: [] for name, _, _ in commands}
    for round_number in range(args.rounds):
        turn = round_number % len(commands)
        for name, words, stdin in commands[turn:] + commands[:turn]:
            times[name].append(run_once(words, stdin))

    if args.csv:
        with open(args.csv, "w") as out:
            out.write("command,round,wall,cpu\n")
            for name, runs in times.items():
                for i, (wall, cpu) in enumerate(runs):
                    out.write(f"{name},{i},{wall:.6f},{cpu:.6f}\n")

    yardstick = commands[0][0]
    base = times[yardstick]
    print(f"{'command':<28} {'wall ms':>9} {'cpu ms':>8} {'wall/' + yardstick:>16} {'cpu/' + yardstick:>15}")
    for name, runs in times.items():
        walls = [w for w, _ in runs]
        cpus = [c for _, c in runs]
        wall_ratios = [w / b[0] for (w, _), b in zip(runs, base)]
        cpu_ratios = [c / b[1] for (_, c), b in zip(runs, base) if b[1] > 0]
        print(
            f"{name:<28} {statistics.mean(walls) * 1000:9.1f} {statistics.mean(cpus) * 1000:8.1f}"
            f" {statistics.mean(wall_ratios):9.2f} ± {standard_error(wall_ratios):4.2f}"
            f" {statistics.mean(cpu_ratios):8.2f} ± {standard_error(cpu_ratios):4.2f}"
        )


if __name__ == "__main__":
    main()
