#!/usr/bin/env python3
"""Puts the page together in the web build's folder.

Copies the page's own files (web/), the game's assets and the manifest's
icons beside the compiled game, lists the assets for the page's script, and
writes the service worker with every file to cache and a cache name made
from their contents, so each build that changes a file gets a cache of its
own. The icons are drawn by the native game binary (headless, offscreen)
unless an icons folder is given.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

ICON_SIZES = (192, 512)
HERE = os.path.dirname(os.path.abspath(__file__))


def copy_if_changed(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.exists(dst):
        with open(src, 'rb') as a, open(dst, 'rb') as b:
            if a.read() == b.read():
                return
    shutil.copyfile(src, dst)


def write_if_changed(text, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.exists(dst):
        with open(dst, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(dst, 'w', encoding='utf-8') as f:
        f.write(text)


def without_comments(script):
    """A page script without its whole-line comments and indentation: the
    player downloads it before the first frame. Only safe for scripts with no
    text spread over lines (template literals), which are left as they are."""
    if '`' in script:
        return script
    lines = (line.strip() for line in script.split('\n'))
    return '\n'.join(line for line in lines if line and not line.startswith('//')) + '\n'


def page_script(path):
    """A page script as the player downloads it, before the first frame: with
    short local names and no spaces (web_shorten_js.cjs), or, where node or its
    parser is missing, without its comments and indentation."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    if shutil.which('node'):
        with tempfile.TemporaryDirectory(prefix='zorvane-page-') as scratch:
            short = os.path.join(scratch, os.path.basename(path))
            env = dict(os.environ, NODE_PATH=os.environ.get('NODE_PATH', '/usr/share/nodejs'))
            result = subprocess.run(['node', os.path.join(HERE, 'web_shorten_js.cjs'), path, short], env=env,
                                    capture_output=True, text=True)
            if result.returncode == 0:
                with open(short, encoding='utf-8') as f:
                    return f.read()
            print('web_site: warning: %s keeps its long names (%s)' %
                  (os.path.basename(path), (result.stderr.strip().splitlines() or ['?'])[-1]), file=sys.stderr)
    return without_comments(text)


def draw_icons(game, out):
    """A square screenshot of the board at each size: its start button pressed, the board settled."""
    for size in ICON_SIZES:
        target = os.path.join(out, 'icon-%d.png' % size)
        if os.path.exists(target) and os.path.getmtime(target) >= max(os.path.getmtime(game), os.path.getmtime(__file__)):
            continue
        with tempfile.TemporaryDirectory(prefix='zorvane-icon-') as scratch:
            shot = os.path.join(scratch, 'icon.png')
            replay = os.path.join(scratch, 'start.replay')
            with open(replay, 'w') as f:
                f.write('0.3 down %d %d\n0.35 up %d %d\n' % ((size // 2,) * 4))
            env = dict(os.environ, SDL_VIDEODRIVER='offscreen')
            result = subprocess.run([game, '--headless', '--screen', '%dx%d' % (size, size), '--seconds', '2.5',
                                     '--replay', replay, '--screenshot', '2.4:' + shot],
                                    env=env, capture_output=True, text=True)
            if result.returncode != 0 or not os.path.exists(shot):
                sys.exit('web_site: the game could not draw the %d px icon:\n%s' % (size, result.stderr))
            shutil.copyfile(shot, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--page', required=True, help="the page's own files (web/)")
    parser.add_argument('--assets', required=True, help='the folder of models and fonts the game loads')
    parser.add_argument('--out', required=True, help='the site folder, holding zorvane.js and zorvane.wasm')
    parser.add_argument('--game', help='the native game binary, which draws the icons')
    parser.add_argument('--icons', help='a folder holding icon-192.png and icon-512.png')
    args = parser.parse_args()

    for name in ('zorvane.js', 'zorvane.wasm'):
        if not os.path.exists(os.path.join(args.out, name)):
            sys.exit('web_site: %s is missing from %s; build the web preset first' % (name, args.out))
    if not os.path.isdir(args.assets):
        sys.exit('web_site: no assets folder at %s; build the native dev preset first' % args.assets)

    for name in sorted(os.listdir(args.page)):
        if name == 'sw.js':
            continue
        if name.endswith('.js'):
            write_if_changed(page_script(os.path.join(args.page, name)), os.path.join(args.out, name))
        else:
            copy_if_changed(os.path.join(args.page, name), os.path.join(args.out, name))

    assets = []
    for root, _, names in os.walk(args.assets):
        for name in names:
            path = os.path.relpath(os.path.join(root, name), args.assets).replace(os.sep, '/')
            assets.append(path)
            copy_if_changed(os.path.join(root, name), os.path.join(args.out, 'assets', path))
    assets.sort()
    # Assets of an earlier build that this one no longer has would be cached for nothing.
    for root, _, names in os.walk(os.path.join(args.out, 'assets')):
        for name in names:
            path = os.path.relpath(os.path.join(root, name), os.path.join(args.out, 'assets')).replace(os.sep, '/')
            if path not in assets:
                os.remove(os.path.join(root, name))
    with open(os.path.join(args.out, 'assets.json'), 'w') as f:
        json.dump(assets, f)

    if args.icons:
        for size in ICON_SIZES:
            copy_if_changed(os.path.join(args.icons, 'icon-%d.png' % size), os.path.join(args.out, 'icon-%d.png' % size))
    elif args.game:
        draw_icons(args.game, args.out)
    else:
        sys.exit('web_site: give --game or --icons for the manifest icons')

    files = ['index.html', 'page.js', 'manifest.webmanifest', 'zorvane.js', 'zorvane.wasm', 'assets.json']
    # What a browser without Web Locks fetches to settle which page plays on the storage.
    if os.path.exists(os.path.join(args.out, 'claim_fallback.js')):
        files.append('claim_fallback.js')
    # The program's second part, when the build cut it in two (web_split.py).
    if os.path.exists(os.path.join(args.out, 'zorvane.deferred.wasm')):
        files.append('zorvane.deferred.wasm')
    files += ['icon-%d.png' % s for s in ICON_SIZES]
    files += ['assets/' + a for a in assets]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b'\0')
        with open(os.path.join(args.out, name), 'rb') as f:
            digest.update(f.read())
    with open(os.path.join(args.page, 'sw.js')) as f:
        worker = f.read()
    worker = worker.replace('@BUILD@', digest.hexdigest()[:16]).replace('@FILES@', json.dumps(['./'] + files))
    with open(os.path.join(args.out, 'sw.js'), 'w') as f:
        f.write(worker)


if __name__ == '__main__':
    main()
