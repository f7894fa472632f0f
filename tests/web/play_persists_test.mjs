// A tap on the start button and a drag along a row change the arrangement
// the page keeps in localStorage; after a reload the board shows it again
// (to a player past the tutorial, whose board starts solved every time).
import {
  withPhone, openAfterTutorial, waitForGame, waitForState, waitForStill, waitForStoredChange, pressStart, dragAlongRow, storedItems,
  slotColours, state, check,
} from './phone.mjs';

await withPhone('play', async ({ page, url }) => {
  await openAfterTutorial(page, url);
  const key = 'zorvane/v1.0' + (await state(page)).board.puzzleKey;
  const before = (await storedItems(page))[key];
  const solved = JSON.stringify((await state(page)).board.slots);
  await pressStart(page);
  await dragAlongRow(page);
  await waitForState(page, (s) => JSON.stringify(s.board.slots) !== solved, 'the drag to make a move');
  const stored = await waitForStoredChange(page, key, before, 'the arrangement to be stored');
  const moved = await waitForStill(page, 'the pieces to settle');
  const arrangement = (s) => s.board.slots.map((slot) => slot.color).join('-');
  check(arrangement(moved) === stored, `the board shows ${arrangement(moved)} but ${stored} is stored`);
  const shown = await slotColours(page);

  await page.reload();
  await waitForGame(page);
  const again = await state(page);
  check(JSON.stringify(again.board.slots) === JSON.stringify(moved.board.slots),
    `after the reload the board holds ${arrangement(again)}, not ${arrangement(moved)} (stored: ${(await storedItems(page))[key]})`);
  check((await storedItems(page))[key] === stored, 'the reload changed the stored arrangement');
  await pressStart(page);
  await waitForStill(page, "the start overlay's fade to end");
  const reshown = await slotColours(page);
  const differs = shown.filter((c, i) => c.some((v, k) => Math.abs(v - reshown[i][k]) > 24));
  check(differs.length === 0, `after the reload ${differs.length} slots show other colours`);
});
