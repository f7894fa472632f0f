// The browser's way back: the back gesture or key (the page's history) and
// Escape on a keyboard do what Escape does in the desktop game, from a
// board to the difficulty menu, the board kept as it was; on the menu the
// back gesture does nothing, and the page is never left by it.
import {
  withPhone, openAfterTutorial, waitForState, pressStart, dragAlongRow, pressWhenReachable, state, check,
} from './phone.mjs';

const arrangement = (s) => s.board.slots.map((slot) => slot.color).join('-');
const onMenu = (s) => !s.board && s.scene === 'DifficultyScene';

async function openEasy(page) {
  // The hard choice turns upright last; the menu has settled a moment later.
  await waitForState(page, (x) => x.ui.some((u) => u.name === 'HardButton' && u.reachable), 'the menu');
  await page.waitForTimeout(1000);
  await pressWhenReachable(page, 'EasyButton');
  await waitForState(page, (x) => x.board && x.ui.some((u) => u.name === 'BackButton' && u.reachable), 'the board');
  await page.waitForTimeout(700);
}

await withPhone('back', async ({ page, url }) => {
  await openAfterTutorial(page, url);
  // A mark that a reload or a page left behind would lose.
  await page.evaluate(() => { window.zvSameDocument = true; });
  await pressStart(page);
  await dragAlongRow(page);
  await page.waitForTimeout(1000);
  const played = arrangement(await state(page));

  // The back gesture: from the board to the menu, in the same page.
  await page.goBack({ waitUntil: 'commit' });
  await waitForState(page, onMenu, 'the back gesture to lead to the menu');
  check(await page.evaluate(() => window.zvSameDocument === true), 'the back gesture left the page');
  check(page.url() === url, 'the back gesture changed the address to ' + page.url());

  // The board comes back as it was left.
  await openEasy(page);
  check(arrangement(await state(page)) === played, 'the board came back as ' + arrangement(await state(page)) + ', not ' + played);

  // Again: the tap that chose the board put the game's entry back.
  await page.goBack({ waitUntil: 'commit' });
  await waitForState(page, onMenu, 'a second back gesture to lead to the menu');

  // On the menu the back gesture does nothing, and the game stays (a tap
  // puts the game's entry back, as any play does).
  await page.touchscreen.tap(5, 5);
  await page.goBack({ waitUntil: 'commit' });
  await page.waitForTimeout(1500);
  const after = await state(page);
  check(onMenu(after), 'the back gesture on the menu went to ' + after.scene);
  check(await page.evaluate(() => window.zvSameDocument === true), 'the back gesture on the menu left the page');

  // Escape on a keyboard, as on the desktop.
  await openEasy(page);
  await page.keyboard.press('Escape');
  await waitForState(page, onMenu, 'Escape to lead to the menu');
  check(await page.evaluate(() => window.zvSameDocument === true), 'Escape left the page');
});
