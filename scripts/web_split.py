#!/usr/bin/env python3
"""Cuts the linked web program in two: what its first frame runs, and the rest.

(Its runtime script goes to the site with short local names, web_shorten_js.cjs.)

The page downloads the first part before it can draw anything, and fetches
the rest once its first frame is up (web/page.js). Which functions the first
frame runs is measured, not guessed: a copy of the program that records each
function it enters (binaryen's wasm-split --instrument) runs in a headless
Chromium on a scratch copy of the page (scripts/web_profile.mjs) until that
frame is drawn, on a first visit and on a returning player's (past the
tutorial, the timer on, a board stored), leaving the page and coming back
at each stage it runs; every function either entered stays in the first
part. A function the game calls before the rest has come is loaded there
and then (the page fetches the rest synchronously), so a profile that misses
one costs time; but not on the way out, where the browser refuses to fetch
synchronously and what the game saves then would be lost. So the profile
leaves the page too (hidden and closed, a finger down), and a browser test
(tests/web/program_rest_leave_test.mjs) leaves it before the rest has come.

Without wasm-split, node, Chromium or playwright-core the program is put in
the site whole, with a warning. The split is redone only when the program,
the page or the assets changed.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The site's own copying, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
from web_site import copy_if_changed  # noqa: E402
SOURCE = os.path.dirname(HERE)
NAME = 'zorvane'
REST = NAME + '.deferred.wasm'
# The instructions the web toolchain file turns on.
FEATURES = ['--enable-tail-call', '--enable-nontrapping-float-to-int', '--enable-sign-ext', '--enable-bulk-memory',
            '--enable-mutable-globals']


def files_under(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, '/'))
    return sorted(found)


def digest_of(paths):
    h = hashlib.sha256()
    for path in paths:
        h.update(path.encode() + b'\0')
        with open(path, 'rb') as f:
            h.update(f.read())
    return h.hexdigest()


def why_not_split():
    """Why this machine cannot measure the first frame, or None when it can."""
    if not shutil.which('wasm-split'):
        return "no wasm-split (Debian's binaryen)"
    if not shutil.which('node'):
        return 'no node'
    chromium = os.environ.get('ZORVANE_CHROMIUM', '/usr/bin/chromium')
    if not os.path.exists(chromium):
        return 'no Chromium at ' + chromium
    if not os.path.isdir(os.path.join(SOURCE, 'node_modules', 'playwright-core')):
        return 'no playwright-core (make deps installs it)'
    return None


def shorten_js(whole_js, scratch):
    """The runtime script with short local names (web_shorten_js.cjs), or as it is where node or its
    parser is missing."""
    short = os.path.join(scratch, NAME + '.js')
    env = dict(os.environ, NODE_PATH=os.environ.get('NODE_PATH', '/usr/share/nodejs'))
    result = None
    if shutil.which('node'):
        result = subprocess.run(['node', os.path.join(HERE, 'web_shorten_js.cjs'), whole_js, short], env=env,
                                capture_output=True, text=True)
    if result is None or result.returncode != 0:
        print('web_split: warning: the runtime script keeps its long names (%s)' %
              (result.stderr.strip().splitlines()[-1] if result and result.stderr.strip() else 'no node'))
        shutil.copyfile(whole_js, short)
    return short


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit('web_split: %s failed:\n%s%s' % (os.path.basename(command[0]), result.stdout, result.stderr))
    return result


def profile_first_frame(whole_wasm, args):
    """Runs the recording copy on a scratch page to its first frame; returns the profile's path."""
    site = os.path.join(args.scratch, 'site')
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    run(['wasm-split', '--instrument'] + FEATURES + [whole_wasm, '-o', os.path.join(site, NAME + '.wasm')])
    shutil.copyfile(os.path.join(args.scratch, NAME + '.js'), os.path.join(site, NAME + '.js'))
    # The page as the player gets it, but without its offline cache: nothing outlives the run.
    for name in ('index.html', 'page.js'):
        shutil.copyfile(os.path.join(args.page, name), os.path.join(site, name))
    assets = files_under(args.assets)
    for path in assets:
        copy_if_changed(os.path.join(args.assets, path), os.path.join(site, 'assets', path))
    with open(os.path.join(site, 'assets.json'), 'w') as f:
        json.dump(assets, f)
    profile = os.path.join(args.scratch, 'first-frame.profile')
    # Chromium's own scratch files go to the scratch folder too.
    env = dict(os.environ, TMPDIR=args.scratch)
    run(['node', os.path.join(HERE, 'web_profile.mjs'), site, profile], env=env)
    merged = profile + '.merged'
    run(['wasm-split', '--merge-profiles', profile, profile + '.2', '-o', merged])
    return merged


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--whole', required=True, help='the folder holding the linked zorvane.js and zorvane.wasm')
    parser.add_argument('--page', required=True, help="the page's own files (web/)")
    parser.add_argument('--assets', required=True, help='the folder of models and fonts the game loads')
    parser.add_argument('--scratch', required=True, help='a folder of its own for the profiling run')
    parser.add_argument('--out', required=True, help='the site folder')
    args = parser.parse_args()

    whole_js = os.path.join(args.whole, NAME + '.js')
    whole_wasm = os.path.join(args.whole, NAME + '.wasm')
    for path in (whole_js, whole_wasm):
        if not os.path.exists(path):
            sys.exit('web_split: %s is missing; link the web program first' % path)
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.scratch, exist_ok=True)
    short_js = shorten_js(whole_js, args.scratch)
    copy_if_changed(short_js, os.path.join(args.out, NAME + '.js'))
    first = os.path.join(args.out, NAME + '.wasm')
    rest = os.path.join(args.out, REST)

    inputs = [whole_js, whole_wasm, os.path.join(args.page, 'index.html'), os.path.join(args.page, 'page.js'),
              os.path.join(HERE, 'web_profile.mjs'), os.path.join(HERE, 'web_shorten_js.cjs'),
              os.path.join(HERE, 'web_site.py'), os.path.abspath(__file__)]
    inputs += [os.path.join(args.assets, p) for p in files_under(args.assets)]
    stamp = os.path.join(args.scratch, 'stamp')
    done = digest_of(inputs)
    if os.path.exists(stamp) and os.path.exists(first):
        with open(stamp) as f:
            if f.read() == done and (os.path.exists(rest) or why_not_split()):
                return

    why = why_not_split()
    if why:
        print('web_split: warning: %s; the page downloads the whole program before its first frame' % why)
        shutil.copyfile(whole_wasm, first)
        if os.path.exists(rest):
            os.remove(rest)
    else:
        profile = profile_first_frame(whole_wasm, args)
        run(['wasm-split'] + FEATURES + [whole_wasm, '--profile=' + profile, '-o1', first, '-o2', rest])
        print('web_split: %s %d bytes before the first frame, %s %d bytes after it' %
              (os.path.basename(first), os.path.getsize(first), REST, os.path.getsize(rest)))
    with open(stamp, 'w') as f:
        f.write(done)


if __name__ == '__main__':
    main()
