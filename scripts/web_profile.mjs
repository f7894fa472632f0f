// Runs a recording copy of the web program (wasm-split --instrument) on a
// scratch copy of the page in a phone-sized headless Chromium, and writes
// the profile of the functions it entered up to its first drawn frame.
//
//   node scripts/web_profile.mjs SITE_DIR PROFILE_FILE
//
// Two visits: a first one, on nothing stored, to PROFILE_FILE, and a
// returning player's, to PROFILE_FILE.2: past the tutorial, the timer on, a
// board and its times stored. The store reads every item as the program
// starts, and items of each kind take their own paths there. Each visit's
// first frame is seen in the task that draws it (a mutation observer on the
// page's loading indicator, which the first frame hides); the frames after
// it are then held, as the page holds them until the second part has come,
// and the profile is taken a second later: it holds what the first frame and
// the browser's first events needed, and nothing the frames after it did.
//
// Until the second part has come the page may be left at any moment, and
// what the game does then must not need it: the browser refuses to fetch
// anything synchronously while a page goes away. So at each stage of a
// visit (started but not yet drawn, and the first frame held) the player
// leaves with a finger down on the screen and comes back: the page is
// hidden, loses focus and is closed, then shown again, and whatever that
// runs is in the profile too. Used by scripts/web_split.py at build time,
// which merges the two.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node scripts/web_profile.mjs SITE_DIR PROFILE_FILE');
  process.exit(2);
}

function serve(root) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, 'web_serve.py'), root, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (exit ' + code + ') before listening')));
  });
}

// How long the events after the first frame are listened to.
const HOLD_MS = 1000;

// What a returning player has stored, in the forms the game writes: the
// version and tutorial markers, the settings with the timer on, and for
// each board its arrangement and the timer's start, last solve, best and
// history. Only the kinds matter before the first frame (integers, texts);
// the boards read them later.
const RETURNING = {
  'zorvane/v1.0': '1',
  'zorvane/v1.0-tutorial': '1',
  'zorvane/v1.0-bgm': '1',
  'zorvane/v1.0-sfx': '1',
  'zorvane/v1.0-vfx': '1',
  'zorvane/v1.0-fps': '0',
  'zorvane/v1.0-hint': '1',
  'zorvane/v1.0-timer': '1',
  'zorvane/v1.0-symbols': '0',
  'zorvane/Timer-V1.0': '1',
  'zorvane/v1.0Easy': '0-0-0-1-0-3-3-3-2-1-1-1-3-2-2-2',
  'zorvane/Easy-ST-Key-V1.0': '2026-01-04T09:12:30.5250000Z',
  'zorvane/Easy-LS-Key-V1.0': '00:01:12.0400000',
  'zorvane/Easy-PB-Key-V1.0': '00:00:48.6100000',
  'zorvane/Easy-History-V1.0': '00:01:31.2200000,00:00:48.6100000,00:01:12.0400000',
  'zorvane/Hard-LS-Key-V1.0': '00:00:00',
};

// Runs in the page before its scripts: the first frame's hold, the leaving
// and coming back at each stage, and the profile taken at the end.
function recordStart(HOLD_MS) {
  let hidden = false;
  for (const [name, value] of [['hidden', () => hidden], ['visibilityState', () => (hidden ? 'hidden' : 'visible')]])
    Object.defineProperty(document, name, { configurable: true, get: value });

  function leaveAndComeBack() {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const finger = (dx) => new Touch({
      identifier: 1, target: canvas, clientX: box.left + box.width / 2 + dx, clientY: box.top + box.height / 2,
      pageX: box.left + box.width / 2 + dx, pageY: box.top + box.height / 2, screenX: 0, screenY: 0,
    });
    const touch = (type, t) => canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, touches: [t], targetTouches: [t], changedTouches: [t],
    }));
    touch('touchstart', finger(0));
    touch('touchmove', finger(30));
    // Away to another app, then the page closed (a reload, a tab shut).
    hidden = true;
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new FocusEvent('blur'));
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    // Back from the browser's page cache, or from the other app.
    window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true }));
    hidden = false;
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new FocusEvent('focus'));
  }

  // The game's first animation frame: it has started and draws nothing yet.
  const requestFrame = window.requestAnimationFrame.bind(window);
  let started = false;
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    if (!started) {
      started = true;
      leaveAndComeBack();
    }
    callback(time);
  });

  document.addEventListener('DOMContentLoaded', () => {
    const status = document.getElementById('status');
    if (!status) return;
    const seen = new MutationObserver(() => {
      if (!status.classList.contains('gone') || window.zvProfile) return;
      seen.disconnect();
      // The frames after the first wait, as they wait for the second part
      // on the real page; what the browser's events run meanwhile (a first
      // motion sample, a resize) counts as part of the start.
      Module.zvHoldsFrames = () => true;
      setTimeout(() => {
        leaveAndComeBack();
        const size = 1 << 20;
        const at = Module._malloc(size);
        const written = Module.asm.__write_profile(at, size);
        window.zvProfile = Array.from(Module.HEAPU8.subarray(at, at + written));
        Module.zvHoldsFrames = () => false;
      }, HOLD_MS);
    });
    seen.observe(status, { attributes: true });
  });
}

const folder = mkdtempSync(path.join(tmpdir(), `zorvane-profile-${process.pid}-`));
const server = await serve(site);
let context;
try {
  context = await chromium.launchPersistentContext(path.join(folder, 'profile'), {
    executablePath: process.env.ZORVANE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check'],
  });
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.addInitScript(recordStart, HOLD_MS);
  for (const [file, stored] of [[out, null], [out + '.2', RETURNING]]) {
    if (stored) {
      // Stored from another of the site's documents, where the game does not run.
      await page.goto(server.url + 'assets.json');
      await page.evaluate((items) => {
        localStorage.clear();
        for (const name in items) localStorage.setItem(name, items[name]);
      }, stored);
    }
    await page.goto(server.url);
    await page.waitForFunction(() => window.zvProfile, null, { timeout: 120000 });
    if (errors.length) throw new Error('the page failed: ' + errors.join('; '));
    writeFileSync(file, Buffer.from(await page.evaluate(() => window.zvProfile)));
  }
} catch (e) {
  console.error('web_profile: ' + (e.stack || e));
  process.exitCode = 1;
} finally {
  if (context) await context.close().catch(() => {});
  server.stop();
  rmSync(folder, { recursive: true, force: true });
}
