// The program's second part (what the first frame does not run) comes after
// the first frame, on a first visit: the page fetches it once, while the
// first frame shows, and the game goes on when it has come.
import { withPhone, waitForGame, check } from './phone.mjs';

await withPhone('program-rest', async ({ page, url }) => {
  const requests = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/zorvane.deferred.wasm')) requests.push(r.resourceType());
  });
  await page.goto(url);
  await waitForGame(page);
  const how = await page.evaluate(() => window.Module.zvRest.state);
  check(how === 'after first frame', 'the second part came ' + how + ' (not after the first frame)');
  check(requests.length === 1 && requests[0] === 'fetch', 'the second part was requested as ' + JSON.stringify(requests));
});
