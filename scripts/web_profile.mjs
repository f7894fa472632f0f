// Runs a recording copy of the web program (wasm-split --instrument) on a
// scratch copy of the page in a phone-sized headless Chromium, and writes
// the profile of the functions it entered up to its first drawn frame.
//
//   node scripts/web_profile.mjs SITE_DIR PROFILE_FILE
//
// Two visits: a first one, and one back to the page with what the first
// stored (a returning player's start reads stored settings). Each visit's
// first frame is seen in the task that draws it (a mutation observer on the
// page's loading indicator, which the first frame hides); the frames after
// it are then held, as the page holds them until the second part has come,
// and the profile is taken a second later: it holds what the first frame and
// the browser's first events needed, and nothing the frames after it did.
// The second visit's goes to PROFILE_FILE.2. Used by scripts/web_split.py at
// build time, which merges the two.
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
  await page.addInitScript((HOLD_MS) => {
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      const seen = new MutationObserver(() => {
        if (!status.classList.contains('gone') || window.zvProfile) return;
        seen.disconnect();
        // The frames after the first wait, as they wait for the second part
        // on the real page; what the browser's events run meanwhile (a first
        // motion sample, a resize) counts as part of the start.
        Module.zvHoldsFrames = () => true;
        setTimeout(() => {
          const size = 1 << 20;
          const at = Module._malloc(size);
          const written = Module.asm.__write_profile(at, size);
          window.zvProfile = Array.from(Module.HEAPU8.subarray(at, at + written));
          Module.zvHoldsFrames = () => false;
        }, HOLD_MS);
      });
      seen.observe(status, { attributes: true });
    });
  }, HOLD_MS);
  await page.goto(server.url);
  for (const file of [out, out + '.2']) {
    if (file !== out) await page.reload();
    await page.waitForFunction(() => window.zvProfile, null, { timeout: 120000 });
    if (errors.length) throw new Error('the page failed: ' + errors.join('; '));
    writeFileSync(file, Buffer.from(await page.evaluate(() => window.zvProfile)));
    // The first visit stores as it goes; give it a moment of play before coming back.
    if (file === out) await page.waitForTimeout(1000);
  }
} catch (e) {
  console.error('web_profile: ' + (e.stack || e));
  process.exitCode = 1;
} finally {
  if (context) await context.close().catch(() => {});
  server.stop();
  rmSync(folder, { recursive: true, force: true });
}
