#!/usr/bin/env python3
"""Level soak: the built-in player plays level after level through the driver, and every block of levels
the wall time and the process's resident memory are taken. A long run must keep both flat: objects that
pile up (in the pool, the scene, a record that only grows) show as time per block or memory creeping up.

  bench/soak_levels.py [--exe build/apps/loopwarden] [--levels 1000] [--block 100] [--max-growth 1.5]

Exits 1 when the last block took more than --max-growth times the second block's time, or memory grew
by more than --max-memory-growth-mib from the second block to the last (the first block pays for warming
up). It plays from the champion save with energy that does not run out, in memory, with a fixed seed."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(root, "build", "apps", "loopwarden"))
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--block", type=int, default=100)
    parser.add_argument("--max-growth", type=float, default=1.5)
    parser.add_argument("--max-memory-growth-mib", type=float, default=4.0)
    args = parser.parse_args()
    if args.levels < 2 * args.block:
        sys.exit("--levels must be at least two blocks")

    with open(os.path.join(root, "assets", "sim", "ChampionSave.save")) as f:
        save = json.load(f)
    save["Game"]["Energy"] = {"Value": 2147483647}
    with tempfile.TemporaryDirectory() as scratch:
        save_file = os.path.join(scratch, "soak.save")
        with open(save_file, "w") as f:
            json.dump(save, f)
        game = subprocess.Popen([args.exe, "--headless", "--drive", "--seed", "1", "--save", save_file],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                bufsize=1)

        def ask(command):
            game.stdin.write(json.dumps(command) + "\n")
            game.stdin.flush()
            line = game.stdout.readline()
            if not line:
                sys.exit(f"the game ended while asked {command}")
            return json.loads(line)

        ask({"cmd": "autoplay", "on": True, "go_on": True})
        blocks = []
        started = time.monotonic()
        for level in range(1, args.levels + 1):
            answer = ask({"cmd": "until", "signal": "GameC.onLevelEnd", "max_frames": 200000})
            if not answer.get("ok"):
                sys.exit(f"level {level} did not end: {answer}")
            if level % 50 == 0 and os.environ.get("LW_SOAK_DRAIN"):
                for record in ("signals", "analytics", "sounds", "haptics", "notifications"):
                    ask({"cmd": record})
            if level % args.block == 0:
                now = time.monotonic()
                blocks.append((now - started, rss_mib(game.pid)))
                started = now
                print(f"levels {level - args.block + 1:>5}-{level:<5} {blocks[-1][0]:7.2f} s  "
                      f"{blocks[-1][1]:6.1f} MiB", flush=True)
        ask({"cmd": "quit"})
        game.wait(timeout=30)

    base_time, base_rss = blocks[1]
    last_time, last_rss = blocks[-1]
    ok = last_time <= base_time * args.max_growth and last_rss - base_rss <= args.max_memory_growth_mib
    print(f"soak: {args.levels} levels; time per block {base_time:.2f} s -> {last_time:.2f} s, "
          f"memory {base_rss:.1f} -> {last_rss:.1f} MiB: {'flat' if ok else 'GROWING'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
