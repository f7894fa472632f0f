// A finger held on the shuffle button scrambles the board: the charge fills,
// the shuffle runs on after the finger lifts, and the scrambled arrangement
// is what the page keeps.
import {
  withPhone, openAfterTutorial, waitForState, waitForStoredChange, pressStart, pressWhenReachable, holdUntil,
  element, centre, state, storedItems, check,
} from './phone.mjs';

await withPhone('shuffle', async ({ page, url }) => {
  await openAfterTutorial(page, url);
  const key = 'zorvane/v1.0' + (await state(page)).board.puzzleKey;
  await pressStart(page);
  const solved = await state(page);
  check(solved.board.solved, 'the board does not start solved');
  const before = (await storedItems(page))[key];
  await pressWhenReachable(page, 'ReferenceButton');
  const fanned = await waitForState(page, (s) => {
    const b = s.ui.find((u) => u.name === 'ShuffleButton');
    return b && b.reachable && b.interactable && b.alpha > 0.99;
  }, 'the shuffle button in the fan');
  await holdUntil(page, centre(element(fanned, 'ShuffleButton')), (s) => s.shuffle.state === 'Shuffling',
    'the held button to start the shuffle');
  const done = await waitForState(page, (s) => s.shuffle.state === 'Idle' && s.shuffle.moves > 0, 'the shuffle to end');
  check(!done.board.solved, 'the shuffled board is still solved');
  const stored = await waitForStoredChange(page, key, before, 'the shuffled arrangement to be stored');
  const shown = done.board.slots.map((s) => s.color).join('-');
  check(stored === shown, `the page keeps ${stored} but the board shows ${shown}`);
});
