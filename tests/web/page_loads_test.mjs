// The page opens on a phone with no console error and shows the board: the
// canvas fills the screen at the phone's pixel density, where the hook puts
// the slots the screen shows the pieces' colours, not the background, and a
// turn of the phone resizes the canvas and the layout with it.
import { withPhone, waitForGame, layout, shownColours, check, PHONE } from './phone.mjs';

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

  const [background, ...colours] = await shownColours(page, [{ x: 4, y: 4 }, ...l.slots.map((s) => ({ x: s.screen[0], y: s.screen[1] }))]);
  const seen = new Set();
  let lit = 0;
  for (const c of colours) {
    if (Math.abs(c[0] - background[0]) + Math.abs(c[1] - background[1]) + Math.abs(c[2] - background[2]) > 40) lit++;
    seen.add(c.map((v) => v >> 5).join(','));
  }
  check(l.slots.length > 0, 'the layout has no slots');
  check(lit === l.slots.length, `only ${lit} of ${l.slots.length} slots show anything but the background`);
  check(seen.size >= 3, 'the pieces do not show their colours: ' + [...seen].join(' '));

  // Turned on its side, the canvas and the layout follow.
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await page.waitForFunction(({ w, h, scale }) => {
    const c = document.getElementById('canvas');
    const l = window.zorvane.layout();
    return c.width === w * scale && c.height === h * scale && l.screen[0] === w && l.screen[1] === h;
  }, { w: PHONE.height, h: PHONE.width, scale: PHONE.scale }, { timeout: 30000 });
});
