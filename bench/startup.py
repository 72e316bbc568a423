#!/usr/bin/env python3
"""Start-up and memory of the whole program: each case runs the built programs several times and reports the
median wall time and the median peak resident memory (the kernel's max RSS of the process).

  bench/startup.py [--build build] [--runs 10] [--check]

Cases:
  headless-frame  loopwarden --headless --frames 1: start-up, one frame, quit
  headless-level  loopwarden --headless --drive --save assets/sim/VeteranSave.save: start-up, then the
                  built-in player plays a whole VerdantVale level (buildings, spawners, loot, the boss) to its
                  end, then quit
  window          loopwarden --frames 1 in a window: start-up to the first frame presented, then quit
  bare-window     bench's bare_window: SDL alone opening the same window with the same renderer

For the windows, "first frame" is the time from the launch to the moment the first frame was presented
(both programs write that moment on the monotonic clock); "wall" is the whole process, its exit included.

The window cases need a display: without DISPLAY the script runs itself again under
xvfb-run -a -s "-screen 0 1080x1920x24". Every run gets its own copy of a data folder that one start made
before, so each is the start of a returning player (what a player sees every time but the first); --first
gives each run an empty folder instead (the first start, which also creates the store).
With --check it exits 1 when a figure is over its budget."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024

# Budgets: (what, limit). The window's are against the bare window measured in the same run.
HEADLESS_LEVEL_MIB = 16
HEADLESS_FRAME_MS = 23
WINDOW_OVER_BARE_MIB = 32
WINDOW_OVER_BARE_MS = 50


def run_once(argv, stdin_text=None, env=None):
    """Wall milliseconds, peak resident bytes, the standard output and the milliseconds to the first frame
    (None when the program wrote none) of one run of argv."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        started = time.perf_counter()
        launched = time.monotonic()
        child = subprocess.Popen(argv, stdin=subprocess.PIPE if stdin_text is not None else subprocess.DEVNULL,
                                 stdout=out, stderr=err, env=env)
        if stdin_text is not None:
            child.stdin.write(stdin_text.encode())
            child.stdin.close()
        # wait4 gives this child's own resource use, not that of every child so far.
        _, status, usage = os.wait4(child.pid, 0)
        wall_ms = (time.perf_counter() - started) * 1000
        code = os.waitstatus_to_exitcode(status)
        out.seek(0)
        err.seek(0)
        if code != 0:
            sys.exit(f"{' '.join(argv)} failed ({code}):\n{err.read().decode(errors='replace')}")
        first_ms = None
        for line in err.read().decode(errors="replace").splitlines():
            if "first frame shown at " in line:
                first_ms = (float(line.split("first frame shown at ")[1].split()[0]) - launched) * 1000
                break
        return wall_ms, usage.ru_maxrss * 1024, out.read().decode(errors="replace"), first_ms


def measure(cases, runs, env=None):
    """Runs every case `runs` times, taking the cases in turn (so that a change of load on the machine falls
    on all of them alike), and returns their figures in the order given. A case is a dict: name, argv (a
    function of the data folder), and optionally stdin, check (of the output) and template (a folder to
    copy into the data folder)."""
    samples = {c["name"]: {"walls": [], "peaks": [], "firsts": []} for c in cases}
    for _ in range(runs):
        for case in cases:
            scratch = tempfile.mkdtemp(prefix="lw-startup-")
            if case.get("template"):
                shutil.copytree(case["template"], scratch, dirs_exist_ok=True)
            try:
                wall, peak, output, first = run_once(case["argv"](scratch), case.get("stdin"), env)
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
            check = case.get("check")
            if check and not check(output):
                sys.exit(f"{case['name']}: the run did not do what it should; it answered:\n{output}")
            got = samples[case["name"]]
            got["walls"].append(wall)
            got["peaks"].append(peak)
            if first is not None:
                got["firsts"].append(first)
    results = []
    for case in cases:
        got = samples[case["name"]]
        walls = got["walls"]
        result = {"case": case["name"], "runs": runs, "wall_ms": statistics.median(walls),
                  "wall_ms_min": min(walls), "wall_ms_max": max(walls),
                  "max_rss_mib": statistics.median(got["peaks"]) / MIB}
        first = ""
        if got["firsts"]:
            result["first_frame_ms"] = statistics.median(got["firsts"])
            first = f"  first frame {result['first_frame_ms']:6.1f} ms"
        print(f"{case['name']:15} wall {result['wall_ms']:7.1f} ms (min {result['wall_ms_min']:.1f}, max "
              f"{result['wall_ms_max']:.1f})  peak memory {result['max_rss_mib']:6.1f} MiB{first}", flush=True)
        results.append(result)
    return results


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--check", action="store_true", help="exit 1 when a figure is over its budget")
    parser.add_argument("--no-window", action="store_true", help="only the headless cases")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--first", action="store_true", help="every run starts on an empty data folder")
    args = parser.parse_args()

    if not args.no_window and not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("no DISPLAY and no xvfb-run: run with --no-window")
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", sys.executable] + sys.argv)

    game = os.path.join(args.build, "apps", "loopwarden")
    bare = os.path.join(args.build, "bench", "bare_window")
    veteran = os.path.join(root, "assets", "sim", "VeteranSave.save")
    print(f"{os.cpu_count()} cores, load {os.getloadavg()[0]:.1f} at the start, {args.runs} runs a case")

    level = "\n".join(json.dumps(c) for c in (
        {"cmd": "autoplay", "on": True},
        {"cmd": "until", "signal": "GameC.onLevelEnd", "max_frames": 200000},
        {"cmd": "quit"})) + "\n"

    def level_ended(output):
        answers = [json.loads(line) for line in output.splitlines() if line.strip()]
        return len(answers) == 3 and all(a.get("ok") for a in answers)

    # The data folder a first start leaves behind: the store, its settings, the analytics log.
    template = None
    if not args.first:
        template = tempfile.mkdtemp(prefix="lw-startup-template-")
        run_once([game, "--headless", "--frames", "1", "--data-dir", template])
    try:
        cases = [
            {"name": "headless-frame", "argv": lambda d: [game, "--headless", "--frames", "1", "--data-dir", d],
             "template": template},
            {"name": "headless-level",
             "argv": lambda d: [game, "--headless", "--drive", "--seed", "1", "--save", veteran, "--data-dir", d],
             "stdin": level, "check": level_ended, "template": template},
        ]
        if not args.no_window:
            cases += [{"name": "window", "argv": lambda d: [game, "--frames", "1", "--data-dir", d],
                       "template": template},
                      {"name": "bare-window", "argv": lambda d: [bare]}]
        results = measure(cases, args.runs)
    finally:
        if template:
            shutil.rmtree(template, ignore_errors=True)
    failures = []
    if results[0]["wall_ms"] > HEADLESS_FRAME_MS:
        failures.append(f"headless start-up plus a frame {results[0]['wall_ms']:.1f} ms > {HEADLESS_FRAME_MS} ms")
    if results[1]["max_rss_mib"] > HEADLESS_LEVEL_MIB:
        failures.append(f"headless level peak {results[1]['max_rss_mib']:.1f} MiB > {HEADLESS_LEVEL_MIB} MiB")

    if not args.no_window:
        window, bare_window = results[2], results[3]
        extra_mib = window["max_rss_mib"] - bare_window["max_rss_mib"]
        extra_ms = window["first_frame_ms"] - bare_window["first_frame_ms"]
        print(f"window over bare: {extra_mib:+.1f} MiB, {extra_ms:+.1f} ms to the first frame")
        if extra_mib > WINDOW_OVER_BARE_MIB:
            failures.append(f"window {extra_mib:.1f} MiB over the bare window > {WINDOW_OVER_BARE_MIB} MiB")
        if extra_ms > WINDOW_OVER_BARE_MS:
            failures.append(f"window first frame {extra_ms:.1f} ms after the bare window's > "
                            f"{WINDOW_OVER_BARE_MS} ms")

    print(f"load {os.getloadavg()[0]:.1f} at the end")
    for f in failures:
        print("over budget: " + f)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"cores": os.cpu_count(), "load": os.getloadavg()[0], "results": results,
                       "over": failures}, out, indent=2)
    return 1 if args.check and failures else 0


if __name__ == "__main__":
    sys.exit(main())
