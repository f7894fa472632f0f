// A page left before the program's second part has come: what the game does
// on its way out (the page hidden and closed, a finger still down) is all in
// the first part. The browser refuses a synchronous fetch while a page goes
// away, so anything the way out needed from the second part would be lost,
// the save with it. The second part's fetch stalls throughout; the move made
// before is there after the reload.
import {
  withPhone, openAfterTutorial, waitForGame, waitForState, waitForStoredChange, pressStart, dragAlongRow, storedItems, state, check,
} from './phone.mjs';

await withPhone('program-rest-leave', async ({ page, url }) => {
  await page.addInitScript(() => {
    // The page's own fetch of the second part never answers.
    const fetchOf = window.fetch.bind(window);
    window.fetch = (what, options) =>
      String(what).endsWith('zorvane.deferred.wasm') ? new Promise(() => {}) : fetchOf(what, options);
    // In the visit that is left early, the part is not to be had at all (as
    // in the browser's dismissal), and the frames after the first wait for
    // it for as long as the visit lasts.
    if (!sessionStorage.getItem('zvLeaveEarly')) return;
    sessionStorage.removeItem('zvLeaveEarly');
    const open = XMLHttpRequest.prototype.open;
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.open = function (method, what, ...rest) {
      this.zvRest = String(what).endsWith('zorvane.deferred.wasm');
      return open.call(this, method, what, ...rest);
    };
    XMLHttpRequest.prototype.send = function (...args) {
      if (this.zvRest) {
        sessionStorage.setItem('zvLeftNeeding', 'the second part');
        throw new DOMException('the second part is not to be had', 'NetworkError');
      }
      return send.apply(this, args);
    };
    window.addEventListener('error', (e) => sessionStorage.setItem('zvLeftError', String(e.message)));
    window.addEventListener('pagehide', () => sessionStorage.setItem('zvLeftWith', window.Module.zvRest.state));
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      const seen = new MutationObserver(() => {
        if (!status.classList.contains('gone')) return;
        seen.disconnect();
        window.Module.zvHoldsFrames = () => true;
        window.zvFirstFrame = true;
      });
      seen.observe(status, { attributes: true });
    });
  });

  // A move, with the second part loaded when first needed.
  await openAfterTutorial(page, url);
  const key = 'zorvane/v1.0' + (await state(page)).board.puzzleKey;
  const before = (await storedItems(page))[key];
  const solved = JSON.stringify((await state(page)).board.slots);
  await pressStart(page);
  await dragAlongRow(page);
  await waitForState(page, (s) => JSON.stringify(s.board.slots) !== solved, 'the drag to make a move');
  const stored = await waitForStoredChange(page, key, before, 'the arrangement to be stored');

  // A visit left at its first frame, with a finger down and moving.
  await page.evaluate(() => sessionStorage.setItem('zvLeaveEarly', '1'));
  await page.reload();
  await page.waitForFunction(() => window.zvFirstFrame, null, { timeout: 60000 });
  check(await page.evaluate(() => window.Module.zvRest.state === 'fetching'), 'the second part came after all');
  const cdp = await page.context().newCDPSession(page);
  for (const [type, x] of [['touchStart', 150], ['touchMove', 190]])
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [{ x, y: 420, id: 1 }] });
  await cdp.detach();
  await page.reload();

  const [needing, error, leftWith] = await page.evaluate(() =>
    ['zvLeftNeeding', 'zvLeftError', 'zvLeftWith'].map((name) => sessionStorage.getItem(name)));
  check(leftWith === 'fetching', 'the page was left with its second part ' + leftWith);
  check(needing === null && error === null, `the way out needed ${needing} and failed: ${error}`);
  await waitForGame(page);
  const shown = (await state(page)).board.slots.map((slot) => slot.color).join('-');
  check(shown === stored, `after the reload the board shows ${shown}, not the move stored as ${stored}`);
  check((await storedItems(page))[key] === stored, 'the way out changed the stored arrangement');
}, { contextOptions: { serviceWorkers: 'block' } });
