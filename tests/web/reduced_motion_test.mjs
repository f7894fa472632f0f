// A browser that asks for less motion: the page hands the wish to the board's
// shake, grow, scan lines and bloom, a held shuffle leaves the board at the
// origin in every state read while it charges and runs, and the wish
// withdrawn in play reaches them too.
import {
  withPhone, openAfterTutorial, waitForState, pressStart, pressWhenReachable, holdUntil, element, centre, state, check,
} from './phone.mjs';

const KINDS = ['shake', 'grow', 'scanLines', 'bloom'];

await withPhone('reduced-motion', async ({ page, url }) => {
  await openAfterTutorial(page, url);
  const opened = await state(page);
  check(opened.motion.reduced === true, 'the page did not pass on prefers-reduced-motion');
  for (const kind of KINDS) check(opened.motion.components[kind] === true, `the ${kind} does not hold the wish`);
  await pressStart(page);
  await pressWhenReachable(page, 'ReferenceButton');
  const fanned = await waitForState(page, (s) => {
    const b = s.ui.find((u) => u.name === 'ShuffleButton');
    return b && b.reachable && b.interactable && b.alpha > 0.99;
  }, 'the shuffle button in the fan');
  let farthest = 0, reads = 0;
  const still = (s) => {
    const [x, y, z] = s.motion.boardPosition;
    farthest = Math.max(farthest, Math.hypot(x, y, z));
    ++reads;
  };
  await holdUntil(page, centre(element(fanned, 'ShuffleButton')), (s) => {
    still(s);
    return s.shuffle.state === 'Shuffling';
  }, 'the held button to start the shuffle');
  await waitForState(page, (s) => {
    still(s);
    return s.shuffle.state === 'Idle' && s.shuffle.moves > 0;
  }, 'the shuffle to end');
  check(reads > 5, `only ${reads} states were read during the shuffle`);
  check(farthest === 0, `the board moved ${farthest} from the origin`);

  // The player allows motion again: the components hear it without a reload.
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  const allowed = await waitForState(page, (s) => s.motion.reduced === false, 'the wish to be withdrawn');
  for (const kind of KINDS) check(allowed.motion.components[kind] === false, `the ${kind} still holds the wish`);
}, { contextOptions: { reducedMotion: 'reduce' } });
