#!/usr/bin/env python3
"""Level soak: the built-in player plays level after level in one game through the driver, and after
every block of levels the game's processor time and resident memory are taken. Whatever lives across
levels (the pool, the scenes, signal listeners, routines, tweens, caches, the driver's records, the log)
must not grow: it would show as time per level or memory creeping up.

  bench/soak_levels.py [--exe build/apps/loopwarden] [--levels 1000] [--block 100]
                       [--max-time-growth 1.3] [--max-memory-growth-mib 2] [--powers 0] [--keep-chest-powers]

The game plays the champion save with energy that does not run out, in memory, with a fixed seed, and
the soak reads the driver's records after every level as a test would. The player's own progress is held
still: by default the level chest pays no powers (a copy of the designer data with its power thresholds
out of reach), because every power kept is a card in the menu's inventory and text in the save, so a
growing inventory makes every menu visit and every save cost more by design. --powers N starts the inventory
with N powers (copies of the equipped three), to see that a large inventory, held still, stays flat too;
--keep-chest-powers plays the shipped chest instead, to see what a growing inventory costs.

Exits 1 when the time per level of the fastest block in the last half of the blocks is more than
--max-time-growth times that of the fastest block in the first half (the first block, which warms up,
left out), or the memory at the end grew by more than --max-memory-growth-mib over the memory after the
second block. Time is the game's own processor time (user and system), which other programs on the
machine change far less than wall time; the fastest block of each half is what the code costs when the
machine lets it run, and a leak raises every block of the later half, the fastest too."""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

RECORDS = ("signals", "analytics", "sounds", "haptics", "notifications")


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def assets_without_chest_powers(root, scratch):
    """A copy of the designer data whose level chest pays coins, crystals and energy but no powers."""
    copy = os.path.join(scratch, "assets")
    shutil.copytree(os.path.join(root, "assets"), copy)
    chest = os.path.join(copy, "meta", "LevelChestSettings.json")
    with open(chest) as f:
        text = f.read()
    held, n = re.subn(r'"addPowerAfter"\s*:\s*\[[^\]]*\]', '"addPowerAfter": [1000]', text)
    if n != 1:
        sys.exit(f"{chest}: no addPowerAfter to hold the inventory with")
    with open(chest, "w") as f:
        f.write(held)
    return copy


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", default=os.path.join(root, "build", "apps", "loopwarden"))
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--block", type=int, default=100)
    parser.add_argument("--max-time-growth", type=float, default=1.3)
    parser.add_argument("--max-memory-growth-mib", type=float, default=2.0)
    parser.add_argument("--powers", type=int, default=0)
    parser.add_argument("--keep-chest-powers", action="store_true")
    args = parser.parse_args()
    if args.block < 1 or args.levels < 3 * args.block:
        sys.exit("--levels must be at least three blocks")

    with open(os.path.join(root, "assets", "sim", "ChampionSave.save")) as f:
        save = json.load(f)
    save["Game"]["Energy"] = {"Value": 2147483647}
    equipped = save["Equiped"]
    for n in range(args.powers):
        kind = ("targetAttack", "areaAttack", "defence")[n % 3]
        power = json.loads(json.dumps(equipped[kind]))
        power["element"] = {"Value": n // 3 % 4}
        save["Unequiped"]["defences" if kind == "defence" else "attacks"].append(power)
    with tempfile.TemporaryDirectory() as scratch:
        save_file = os.path.join(scratch, "soak.save")
        with open(save_file, "w") as f:
            json.dump(save, f)
        command = [args.exe, "--headless", "--drive", "--seed", "1", "--save", save_file]
        if not args.keep_chest_powers:
            command += ["--assets", assets_without_chest_powers(root, scratch)]
        game = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, bufsize=1)

        def ask(cmd):
            game.stdin.write(json.dumps(cmd) + "\n")
            game.stdin.flush()
            line = game.stdout.readline()
            if not line:
                sys.exit(f"the game ended while asked {cmd}")
            return json.loads(line)

        def powers():
            document = json.loads(ask({"cmd": "save"})["json"])
            return sum(len(document["Unequiped"][kind]) for kind in ("attacks", "defences"))

        ask({"cmd": "autoplay", "on": True, "go_on": True})
        blocks = []  # (processor ms per level, wall ms per level, MiB at the end)
        started_cpu, started_wall = cpu_seconds(game.pid), time.monotonic()
        for level in range(1, args.levels + 1):
            answer = ask({"cmd": "until", "signal": "GameC.onLevelEnd", "max_frames": 200000})
            if not answer.get("ok"):
                sys.exit(f"level {level} did not end: {answer}")
            for record in RECORDS:
                ask({"cmd": record})
            if level % args.block == 0:
                cpu, wall = cpu_seconds(game.pid), time.monotonic()
                blocks.append(((cpu - started_cpu) * 1000 / args.block, (wall - started_wall) * 1000 / args.block,
                               rss_mib(game.pid)))
                print(f"levels {level - args.block + 1:>5}-{level:<5} {blocks[-1][0]:6.1f} ms a level "
                      f"({blocks[-1][1]:6.1f} ms wall)  {blocks[-1][2]:6.1f} MiB  {powers():5} powers kept",
                      flush=True)
                started_cpu, started_wall = cpu_seconds(game.pid), time.monotonic()
        ask({"cmd": "quit"})
        game.wait(timeout=30)

    measured = blocks[1:]
    half = len(measured) // 2
    early = min(b[0] for b in measured[:half])
    late = min(b[0] for b in measured[-half:])
    if early <= 0:
        sys.exit("no processor time was counted (is --exe the game itself?)")
    base_rss, last_rss = blocks[1][2], blocks[-1][2]
    time_ok = late <= early * args.max_time_growth
    memory_ok = last_rss - base_rss <= args.max_memory_growth_mib
    print(f"soak: {args.levels} levels; time a level of the fastest block {early:.1f} -> {late:.1f} ms "
          f"(x{late / early:.2f}, at most x{args.max_time_growth}); memory {base_rss:.1f} -> {last_rss:.1f} MiB "
          f"(+{last_rss - base_rss:.1f}, at most +{args.max_memory_growth_mib}): "
          f"{'flat' if time_ok and memory_ok else 'GROWING'}")
    return 0 if time_ok and memory_ok else 1


if __name__ == "__main__":
    sys.exit(main())
