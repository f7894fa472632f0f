// The page opens on a phone with no console error and shows the board: the
// canvas fills the screen at the phone's pixel density, and where the hook
// puts the slots the screen shows the pieces' colours, not the background.
import { withPhone, waitForGame, layout, screenPixels, check, PHONE } from './phone.mjs';

await withPhone('loads', async ({ page, url }) => {
  await page.goto(url);
  await waitForGame(page);
  const l = await layout(page);
  check(l.screen[0] === PHONE.width && l.screen[1] === PHONE.height, 'the layout measures ' + l.screen + ', not the CSS viewport');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, touchAction: getComputedStyle(c).touchAction };
  });
  check(canvas.width === PHONE.width * PHONE.scale && canvas.height === PHONE.height * PHONE.scale,
    `the canvas draws ${canvas.width}x${canvas.height} pixels`);
  check(canvas.touchAction === 'none', 'the canvas lets the browser take touches: touch-action ' + canvas.touchAction);

  const pixels = await screenPixels(page);
  const at = (x, y) => {
    const i = (Math.round(y * PHONE.scale) * pixels.width + Math.round(x * PHONE.scale)) * 4;
    return pixels.rgba.slice(i, i + 3);
  };
  const background = at(4, 4);
  const seen = new Set();
  let lit = 0;
  for (const slot of l.slots) {
    const c = at(slot.screen[0], slot.screen[1]);
    if (Math.abs(c[0] - background[0]) + Math.abs(c[1] - background[1]) + Math.abs(c[2] - background[2]) > 40) lit++;
    seen.add(c.map((v) => v >> 5).join(','));
  }
  check(l.slots.length > 0, 'the layout has no slots');
  check(lit === l.slots.length, `only ${lit} of ${l.slots.length} slots show anything but the background`);
  check(seen.size >= 3, 'the pieces do not show their colours: ' + [...seen].join(' '));
});
