// A GPU context the browser takes away and gives back: the game plays on
// meanwhile and draws the board again once the context is back.
import { withPhone, openAfterTutorial, waitForState, waitForStill, pressStart, state, slotColours, check } from './phone.mjs';

await withPhone('context-loss', async ({ page, url }) => {
  // After the tutorial: a first run's opening scan and lessons light and dim
  // the pieces, so two looks at the board a few seconds apart would differ.
  await openAfterTutorial(page, url);
  await pressStart(page);
  await waitForStill(page, "the start overlay's fade to end");
  const before = await slotColours(page);
  const lost = await page.evaluate(() => {
    window.zvLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.zvLoseContext.loseContext();
    return window.zorvane.state();
  });
  await waitForState(page, (s) => s.frames > lost.frames + 10, 'frames while the context is away');
  const drawnBefore = (await state(page)).render.framesDrawn;
  await page.evaluate(() => window.zvLoseContext.restoreContext());
  await waitForState(page, (s) => s.render.framesDrawn > drawnBefore, 'a frame drawn on the context given back');
  await waitForStill(page, 'the board drawn again to come to rest');
  const after = await slotColours(page);
  const differs = before.filter((c, i) => c.some((v, k) => Math.abs(v - after[i][k]) > 24));
  check(differs.length === 0, `${differs.length} slots look different after the context came back`);
});
