// The mouse plays as a finger does: a click on the start button, then a drag
// along a row with the button held, changes the stored arrangement.
import {
  withPhone, openAfterTutorial, waitForState, waitForStoredChange, layout, element, centre, state, storedItems,
} from './phone.mjs';

await withPhone('mouse', async ({ page, url }) => {
  await openAfterTutorial(page, url);
  const key = 'zorvane/v1.0' + (await state(page)).board.puzzleKey;
  const before = (await storedItems(page))[key];
  const s = await waitForState(page, (x) => x.ui.some((u) => u.name === 'StartButton' && u.reachable), 'the start button');
  const start = centre(element(s, 'StartButton'));
  await page.mouse.click(start.x, start.y);
  await waitForState(page, (x) => !element(x, 'StartButton').reachable, 'the start overlay to go');

  const l = await layout(page);
  const ring = l.chains.filter((c) => c.type === 'LeftRight').sort((a, b) => b.ring.length - a.ring.length)[0].ring;
  const at = (id) => l.slots.find((slot) => slot.id === id).screen;
  const [x0, y0] = at(ring[0]), [x1, y1] = at(ring[ring.length - 1]);
  const spacing = Math.hypot(x1 - x0, y1 - y0) / (ring.length - 1);
  const [mx, my] = at(ring[Math.floor(ring.length / 2)]);
  await page.mouse.move(mx, my);
  await page.mouse.down();
  await page.mouse.move(mx + 1.6 * spacing * Math.sign(x1 - x0), my, { steps: 12 });
  await page.mouse.up();
  await waitForStoredChange(page, key, before, 'the arrangement dragged by the mouse');
});
