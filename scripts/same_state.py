#!/usr/bin/env python3
"""Whether two builds of the game play a session alike, byte for byte.

Plays the same sessions with both binaries on both boards and compares their
--dump-state output and a few screenshots taken while a row leans or rolls
(drawn offscreen: SDL's offscreen driver and Mesa, as the tests draw). Each session presses the start button (or, on the
tutorial's run, plays on from the tutorial), then drags along rows of every
family: fingers that lean a row and let go, that lean it back and forth,
that step it once or twice, that change their mind between rows, read off
the board's layout dump and varied by a seeded generator. A change that
only makes the frame cheaper must leave every byte of the state alike.

    scripts/same_state.py BEFORE_BINARY AFTER_BINARY [SESSIONS_PER_BOARD]

Exit status 0 when every dump is the same, 1 when one differs (the first
differing line is shown), 2 on bad use or a run that failed.
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SCREEN_W, SCREEN_H = 1080, 1920
BOARDS = ("EasyScene", "HardScene")


def run(binary, args):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    result = subprocess.run([binary, "--headless", *args], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit(f"same_state: {binary} {' '.join(args)} failed ({result.returncode})")
    return result.stdout


def session(layout, rng, tutorial):
    """Replay lines (the start tap unless in the tutorial, then drags), the
    run's length and a few moments with a finger down."""
    screen = [s["screen"] for s in layout["slots"]]
    rings = [c["ring"] for c in layout["chains"] if len(c["ring"]) > 1]
    lines = []
    moving = []
    t = 0.5
    if not tutorial:
        lines += [f"{t:.3f} down {SCREEN_W / 2} {SCREEN_H / 2}", f"{t + 0.05:.3f} up {SCREEN_W / 2} {SCREEN_H / 2}"]
        t += 1.5
    for _ in range(rng.randint(6, 12)):
        ring = rng.choice(rings)
        i = rng.randrange(len(ring) - 1)
        a, b = screen[ring[i]], screen[ring[i + 1]]
        dx, dy = b[0] - a[0], b[1] - a[1]
        if rng.random() < 0.5:
            dx, dy = -dx, -dy
        lines.append(f"{t:.3f} down {a[0]:.2f} {a[1]:.2f}")
        # A lean that wavers, then maybe a step or two; the samples 1/60 s apart.
        reach = rng.choice([0.3, 0.6, 0.9, 1.5, 2.6])
        samples = rng.randint(8, 30)
        for k in range(1, samples + 1):
            t += 1 / 60
            f = reach * k / samples + 0.15 * math.sin(k * rng.uniform(0.3, 1.2))
            lines.append(f"{t:.3f} move {a[0] + f * dx:.2f} {a[1] + f * dy:.2f}")
            moving.append(t)
        t += 1 / 60
        lines.append(f"{t:.3f} up {a[0] + reach * dx:.2f} {a[1] + reach * dy:.2f}")
        t += rng.choice([0.1, 0.4, 1.2])
    return "\n".join(lines) + "\n", t + 2.0, sorted(rng.sample(moving, 3))


def differences(a, b):
    """Where two dumps part, if they do, with a little of each around it."""
    if a == b:
        return []
    i = next((k for k, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    lo = max(0, i - 60)
    return [f"the dumps part at character {i}:\n  ...{a[lo:i + 60]}\n  ...{b[lo:i + 60]}"]


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    before, after = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) == 4 else 3
    work = Path(tempfile.mkdtemp(prefix="zorvane-same-state."))
    try:
        compared = 0
        for board in BOARDS:
            layout = json.loads(run(before, ["--scene", board, "--set", "v1.0-tutorial=1", "--dump-layout", "-"]))
            for n in range(count + 1):
                tutorial = n == count  # the last session plays on from the tutorial
                rng = random.Random(f"{board}-{n}")
                lines, seconds, shots = session(layout, rng, tutorial)
                replay = work / f"{board}-{n}.replay"
                replay.write_text(lines)
                args = ["--scene", board, "--replay", str(replay), "--seconds", f"{seconds:.3f}", "--dump-state", "-"]
                if not tutorial:
                    args += ["--set", "v1.0-tutorial=1"]
                dumps = {}
                for name, binary in (("before", before), ("after", after)):
                    shot_args = []
                    for k, at in enumerate(shots):
                        shot_args += ["--screenshot", f"{at:.3f}:{work / f'{name}-{k}.png'}"]
                    dumps[name] = run(binary, args + shot_args)
                compared += 1
                faults = differences(dumps["before"], dumps["after"])
                for k, at in enumerate(shots):
                    if (work / f"before-{k}.png").read_bytes() != (work / f"after-{k}.png").read_bytes():
                        faults.append(f"the pictures at {at:.3f} s differ")
                if faults:
                    kept = Path(tempfile.gettempdir()) / f"zorvane-same-state-{board}-{n}.replay"
                    shutil.copy(replay, kept)
                    for fault in faults:
                        print(f"same_state: {board} session {n}: {fault}")
                    print(f"same_state: the session is kept at {kept}")
                    return 1
        print(f"same_state: {compared} sessions, every dump and picture alike")
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
