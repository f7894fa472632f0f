// The game's sound on a phone: browsers hold an audio context back until the
// player does something, and the page's next tap is what starts it. Headless
// Chromium lets a page start its sound unasked, so the test holds the
// context back itself, as a phone's browser would, before the tap.
import { withPhone, waitForGame, state, element, centre, tap, check } from './phone.mjs';

await withPhone('sound-unlock', async ({ page, url }) => {
  await page.goto(url);
  await waitForGame(page);
  const audioState = () => page.evaluate(() => (window.Module && Module.audioContext ? Module.audioContext.state : 'none'));
  check((await audioState()) !== 'none', 'the page has no audio context');
  await page.evaluate(() => Module.audioContext.suspend());
  // Frames go by without a tap: nothing but the player starts it.
  await page.waitForTimeout(500);
  check((await audioState()) === 'suspended', 'the sound started without a tap: ' + (await audioState()));
  await tap(page, centre(element(await state(page), 'StartButton')));
  await page.waitForFunction(() => Module.audioContext.state === 'running', null, { timeout: 30000 });
});
