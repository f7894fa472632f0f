// A phone with a notch and a home bar: the page reads the screen's safe area
// and the game's controls keep clear of it. The board's button rises by the
// bottom inset (in the page's CSS pixels) and stays under the board.
import { withPhone, waitForGame, state, layout, element, check } from './phone.mjs';

const INSETS = { top: 47, right: 0, bottom: 34, left: 0 };

async function referenceAndBoard(page) {
  const s = await state(page);
  const l = await layout(page);
  return { button: element(s, 'ReferenceButton').rect, lowestSlot: Math.max(...l.slots.map((slot) => slot.screen[1])) };
}

await withPhone('safe-area', async ({ page, url }) => {
  await page.goto(url);
  await waitForGame(page);
  const plain = await referenceAndBoard(page);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
  await page.reload();
  await waitForGame(page);
  const inset = await referenceAndBoard(page);
  await cdp.detach();

  const rise = plain.button[1] - inset.button[1];
  check(Math.abs(rise - INSETS.bottom) < 0.5, `the reference button rose ${rise} CSS px for a ${INSETS.bottom} px inset`);
  check(inset.button[1] + inset.button[3] <= 844 - INSETS.bottom, 'the reference button reaches into the home bar');
  check(inset.button[2] >= 48 && inset.button[3] >= 48, 'the reference button is under 48 px: ' + inset.button);
  check(inset.button[1] > inset.lowestSlot, 'the reference button reaches up over the board');
});
