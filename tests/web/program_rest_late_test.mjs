// When the program's second part does not come (a network that stalls after
// the first frame), the game does not wait for it for ever: it goes on, its
// first call into the part loads it there and then, and the board plays.
import { withPhone, waitForGame, waitForState, pressStart, dragAlongRow, state, check } from './phone.mjs';

await withPhone('program-rest-late', async ({ page, url }) => {
  // The page's own fetch of the part never answers; the synchronous load is left alone.
  await page.addInitScript(() => {
    const fetchOf = window.fetch.bind(window);
    window.zvStalled = 0;
    window.fetch = (what, options) => {
      if (String(what).endsWith('zorvane.deferred.wasm')) {
        window.zvStalled++;
        return new Promise(() => {});
      }
      return fetchOf(what, options);
    };
  });
  await page.goto(url);
  await waitForGame(page);
  const [how, stalled] = await page.evaluate(() => [window.Module.zvRest.state, window.zvStalled]);
  check(how === 'on demand', 'the second part came ' + how + ', not on demand');
  check(stalled === 1, 'the page fetched its second part ' + stalled + ' times');
  const before = JSON.stringify((await state(page)).board.slots);
  await pressStart(page);
  await dragAlongRow(page);
  await waitForState(page, (s) => JSON.stringify(s.board.slots) !== before, 'a move played');
});
