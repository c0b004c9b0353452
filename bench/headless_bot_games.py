#!/usr/bin/env python3
"""Times headless bot games of fixed seeds with one or more builds of the game, side by side.

    bench/headless_bot_games.py [--seeds 3,11,21] [--seconds 600] [--core 0] [--replays] OLDTOWN...

Each seed is played by every build in turn (interleaved, so a busy machine slows them alike),
pinned to one core with taskset. Prints per build the game seconds, the wall seconds and how many
times faster than real time it ran, and says whether every build's summary (without its wall time)
was the same. With --replays each build's recording is also replayed by every other build, which
must match it exactly (exit 0).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def run(cmd, core):
    if core is not None:
        cmd = ["taskset", "-c", str(core)] + cmd
    start = time.monotonic()
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return p.returncode, p.stdout, time.monotonic() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seeds", default="3,11,21")
    ap.add_argument("--seconds", type=float, default=600)
    ap.add_argument("--core", default="0", help="taskset core list, or 'none'")
    ap.add_argument("--replays", action="store_true")
    ap.add_argument("builds", nargs="+")
    a = ap.parse_args()
    core = None if a.core == "none" else a.core
    seeds = [int(s) for s in a.seeds.split(",")]
    game = {b: 0.0 for b in a.builds}
    wall = {b: 0.0 for b in a.builds}
    same = True
    tmp = tempfile.mkdtemp(prefix="botgames")
    for seed in seeds:
        summaries = {}
        for i, b in enumerate(a.builds):
            rec = os.path.join(tmp, f"{seed}-{i}.otr")
            cmd = [b, "--headless", "--autoplay", "--fresh-record", "--summary", "--seconds", str(a.seconds),
                   "--seed", str(seed), "--record", rec]
            rc, out, took = run(cmd, core)
            line = json.loads(out.strip().splitlines()[-1]) if rc == 0 and out.strip() else {}
            line.pop("wall_seconds", None)
            summaries[b] = line
            game[b] += line.get("frames", 0) / 60.0
            wall[b] += took
            print(f"seed {seed} build {i}: {line.get('frames', 0) / 60.0:.0f} s of game in {took:.2f} s "
                  f"({line.get('frames', 0) / 60.0 / took:.1f}x), exit {rc}", flush=True)
        if any(s != summaries[a.builds[0]] for s in summaries.values()):
            same = False
            print(f"seed {seed}: the summaries differ", flush=True)
        if a.replays:
            for i, b in enumerate(a.builds):
                for j, r in enumerate(a.builds):
                    rc, _, took = run([r, "--replay", os.path.join(tmp, f"{seed}-{i}.otr")], core)
                    print(f"seed {seed}: build {j} replays build {i}'s recording: exit {rc} ({took:.2f} s)")
                    same = same and rc == 0
    for i, b in enumerate(a.builds):
        print(f"build {i} ({b}): {game[b]:.0f} s of game in {wall[b]:.1f} s wall: {game[b] / wall[b]:.1f}x real time")
    print("outcomes identical" if same else "OUTCOMES DIFFER")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
