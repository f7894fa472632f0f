// The program's second part (what the first frame does not run) comes after
// the first frame, fetched once while the first frame shows, on a first
// visit and on a returning player's (past the tutorial, the timer on, a
// board stored) alike: without the offline cache (cleared, or a browser
// without service workers) nothing but the first part is downloaded before
// the first frame, within the page's budget (scripts/web_size.sh).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import {
  withPhone, waitForGame, waitForState, pressStart, pressWhenReachable, holdUntil, dragAlongRow, element, centre, storedItems,
  state, check, SOURCE_DIR,
} from './phone.mjs';

const BUDGET = Number(readFileSync(path.join(SOURCE_DIR, 'scripts/web_size.sh'), 'utf8').match(/^BUDGET=(\d+)/m)[1]);

await withPhone('program-rest', async ({ page, url }) => {
  const requests = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/zorvane.deferred.wasm')) requests.push(r.resourceType());
  });
  // The start of the animation frame that draws the first frame (the one
  // that hides the loading indicator): what it needed had come by then.
  await page.addInitScript(() => {
    const requestFrame = window.requestAnimationFrame.bind(window);
    let frameStart = 0;
    window.requestAnimationFrame = (callback) => requestFrame((time) => {
      frameStart = performance.now();
      callback(time);
    });
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      const seen = new MutationObserver(() => {
        if (!status.classList.contains('gone')) return;
        seen.disconnect();
        window.zvFirstFrameAt = frameStart;
      });
      seen.observe(status, { attributes: true });
    });
  });

  // How the second part came, and what the page downloaded (as sent, gzip) before the first frame.
  async function visit(what) {
    requests.length = 0;
    await page.goto(url);
    await waitForGame(page);
    const [how, bytes, files] = await page.evaluate(() => {
      // Not the browser's own requests (the tab's icon), which the budget leaves out too.
      const fetched = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.responseEnd <= window.zvFirstFrameAt && e.initiatorType !== 'other');
      return [window.Module.zvRest.state, fetched.reduce((sum, e) => sum + e.encodedBodySize, 0),
        fetched.map((e) => (e.name.replace(/^.*\//, '') || 'the page') + ' ' + e.encodedBodySize)];
    });
    console.log(`${what}: ${bytes} bytes before the first frame (${files.join(', ')}); the second part came ${how}`);
    check(how === 'after first frame', `on ${what} the second part came ${how} (not after the first frame)`);
    check(requests.length === 1 && requests[0] === 'fetch', `on ${what} the second part was requested as ${JSON.stringify(requests)}`);
    check(bytes <= BUDGET, `on ${what} ${bytes} bytes came before the first frame, over the budget of ${BUDGET}`);
  }

  await visit('a first visit');

  // A player past the tutorial, with the timer on, who has scrambled the
  // board and played on it: the arrangement and the timer's start are stored.
  await page.evaluate(() => {
    localStorage.setItem('zorvane/v1.0-tutorial', '1');
    localStorage.setItem('zorvane/v1.0-timer', '1');
  });
  await visit('a visit with the tutorial done');
  await pressStart(page);
  await pressWhenReachable(page, 'ReferenceButton');
  const fanned = await waitForState(page, (s) => {
    const b = s.ui.find((u) => u.name === 'ShuffleButton');
    return b && b.reachable && b.interactable && b.alpha > 0.99;
  }, 'the shuffle button in the fan');
  await holdUntil(page, centre(element(fanned, 'ShuffleButton')), (s) => s.shuffle.state === 'Shuffling',
    'the held button to start the shuffle');
  await waitForState(page, (s) => s.shuffle.state === 'Idle' && s.shuffle.moves > 0, 'the shuffle to end');
  await dragAlongRow(page);
  await waitForState(page, (s) => s.timer.state === 'Active', 'the move to start the timer');
  const stored = await storedItems(page);
  const puzzle = (await state(page)).board.puzzleKey;
  for (const name of ['v1.0-tutorial', 'v1.0-timer', 'v1.0' + puzzle, puzzle + '-ST-Key-V1.0'])
    check(stored['zorvane/' + name] !== undefined, 'nothing stored under ' + name + ': ' + JSON.stringify(stored));
  await visit("a returning player's visit");
}, { contextOptions: { serviceWorkers: 'block' } });
