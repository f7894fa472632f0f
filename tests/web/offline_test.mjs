// With the network cut after a first visit, a reload still opens and plays
// the game: the service worker serves every file from its cache.
import { withPhone, waitForGame, waitForState, pressStart, dragAlongRow, state, check } from './phone.mjs';

await withPhone('offline', async ({ page, context, url }) => {
  await page.goto(url);
  await waitForGame(page);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    return (await caches.keys()).filter((k) => k.startsWith('zorvane-')).length;
  });
  check(cached === 1, 'the page keeps ' + cached + ' caches of its files');

  await context.setOffline(true);
  check(await page.evaluate(() => !navigator.onLine), 'the browser still says it is online');
  await page.reload();
  await waitForGame(page);
  const before = JSON.stringify((await state(page)).board.slots);
  await pressStart(page);
  await dragAlongRow(page);
  await waitForState(page, (s) => JSON.stringify(s.board.slots) !== before, 'a move played offline');
});
