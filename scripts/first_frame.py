#!/usr/bin/env python3
"""How long the game takes to show something: the median and the fastest of
repeated whole-process runs, in milliseconds of wall-clock time.

  scripts/first_frame.py [BINARY] [RUNS]    (default: build/release/app/zorvane, 20)

- start-up, headless: from the exec to the process's end after its first
  frame (--headless --seconds 0), nothing drawn, nothing heard.
- first drawn frame, desktop: from the exec to the return of the first
  buffer swap, in a 540x960 window of SDL's offscreen driver on Mesa's
  software rasteriser. A small preloaded library (built here with cc from
  the code below) notes the time at that swap and ends the process there.

Every run has a home and cache folder made for it, with the preferences in
it, so nothing of the player's is read or written. The desktop runs twice
over: with the GL driver's shader cache kept from an earlier run, as on
every start but the first, and with it empty, as on a first start. Exit
status: 0 measured, 2 bad use or a tool missing.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SHIM = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapWindow(void* window) {
  void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  if (real) real(window);
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  const char* out = getenv("FIRST_SWAP_OUT");
  FILE* f = out ? fopen(out, "w") : NULL;
  if (f) {
    fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    fclose(f);
  }
  _exit(0);
}
"""


def fail(message):
    print("first_frame: " + message, file=sys.stderr)
    sys.exit(2)


def summary(name, samples):
    samples = sorted(samples)
    print(f"{name}: median {statistics.median(samples):.1f} ms, fastest {samples[0]:.1f} ms "
          f"over {len(samples)} runs")


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/app/zorvane"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if not os.access(binary, os.X_OK):
        fail(f"no game binary at {binary} (build it with: make build-release)")
    if runs < 1:
        fail("RUNS must be at least 1")
    cc = shutil.which("cc")
    if not cc:
        fail("no C compiler (cc) to build the swap timer (make deps installs build-essential)")
    binary = os.path.abspath(binary)

    with tempfile.TemporaryDirectory(prefix="zorvane-first-frame.") as work:
        shim = os.path.join(work, "first_swap.so")
        source = os.path.join(work, "first_swap.c")
        with open(source, "w") as f:
            f.write(SHIM)
        subprocess.run([cc, "-O2", "-shared", "-fPIC", "-o", shim, source, "-ldl"], check=True)

        def fresh_env(run):
            home = os.path.join(work, f"run{run}")
            os.makedirs(home)
            env = dict(os.environ, HOME=home, XDG_CACHE_HOME=os.path.join(home, "cache"),
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_CONFIG_HOME=os.path.join(home, "config"))
            return home, env

        headless = []
        for run in range(runs):
            home, env = fresh_env(f"h{run}")
            start = time.perf_counter_ns()
            subprocess.run([binary, "--headless", "--seconds", "0"], env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True)
            headless.append((time.perf_counter_ns() - start) / 1e6)
        summary("start-up to the end of the first frame, headless", headless)

        def first_swap(home, env):
            stamp = os.path.join(home, "swap")
            if os.path.exists(stamp):
                os.remove(stamp)
            env = dict(env, SDL_VIDEODRIVER="offscreen", LD_PRELOAD=shim, FIRST_SWAP_OUT=stamp)
            start = time.time_ns()
            subprocess.run([binary, "--prefs", os.path.join(home, "prefs.sqlite"), "--seconds", "5"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not os.path.exists(stamp):
                fail("the game ended without drawing a frame (is there an offscreen GL?)")
            with open(stamp) as f:
                return (int(f.read()) - start) / 1e6

        cold = [first_swap(*fresh_env(f"c{run}")) for run in range(runs)]
        home, env = fresh_env("warm")
        first_swap(home, env)
        warm = [first_swap(home, env) for _ in range(runs)]
        summary("first drawn frame, desktop, 540x960 offscreen, the driver's shader cache warm", warm)
        summary("first drawn frame, desktop, 540x960 offscreen, a first start (its cache empty)", cold)

if __name__ == "__main__":
    main()
