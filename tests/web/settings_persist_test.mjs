// A settings switch pressed in the page is kept across a reload: the stored
// item, and the game's own setting after it starts again.
import { withPhone, openAfterTutorial, waitForGame, waitForState, pressStart, pressWhenReachable, storedItems, state, check } from './phone.mjs';

await withPhone('settings', async ({ page, url }) => {
  // The chrome shows once the tutorial is over.
  await openAfterTutorial(page, url);
  await pressStart(page);
  await pressWhenReachable(page, 'ReferenceButton');
  await pressWhenReachable(page, 'SettingsButton');
  const open = await waitForState(page, (s) => s.prefs['v1.0-vfx'] === 1 && s.ui.some((u) => u.name === 'VfxMenuItem' && u.reachable),
    'the settings panel with the effects on');
  check(open.render.postProcessing, 'the effects are on but the board draws without them');
  await pressWhenReachable(page, 'VfxMenuItem');
  await waitForState(page, (s) => s.prefs['v1.0-vfx'] === 0 && !s.render.postProcessing, 'the effects switched off');
  check((await storedItems(page))['zorvane/v1.0-vfx'] === '0', 'the switch is not in localStorage as "0"');

  await page.reload();
  await waitForGame(page);
  const after = await state(page);
  check(after.prefs['v1.0-vfx'] === 0, 'after the reload the effects switch reads ' + after.prefs['v1.0-vfx']);
  check(!after.render.postProcessing, 'after the reload the board draws with the effects');
});
