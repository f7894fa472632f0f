// A drag held while the page goes away (reloaded by a finger still on the
// board, or closed with the mouse button still down): the page's pagehide
// ends the drag as its release would, so the step it showed is stored and
// the board comes back with it.
import {
  withPhone, openAfterTutorial, waitForGame, waitForState, pressStart, layout, state, storedItems, element, centre, check,
} from './phone.mjs';

const arrangement = (s) => s.board.slots.map((slot) => slot.color).join('-');

// The longest horizontal row's middle slot, and one slot spacing along the row, in CSS pixels.
async function row(page) {
  const l = await layout(page);
  const ring = l.chains.filter((c) => c.type === 'LeftRight').sort((a, b) => b.ring.length - a.ring.length)[0].ring;
  check(ring.length >= 3, 'no horizontal row of three slots in the layout');
  const at = (id) => {
    const p = l.slots.find((s) => s.id === id).screen;
    return { x: p[0], y: p[1] };
  };
  const first = at(ring[0]), last = at(ring[ring.length - 1]);
  const n = ring.length - 1;
  return { from: at(ring[Math.floor(ring.length / 2)]), along: { x: (last.x - first.x) / n, y: (last.y - first.y) / n } };
}

// Moves the held pointer along the row a tenth of a spacing at a time until
// the board shows a step; returns the arrangement it shows then.
async function dragUntilAStepShows(page, moveTo) {
  const solved = arrangement(await state(page));
  const { from, along } = await row(page);
  await moveTo(from, 'down');
  for (let i = 1; i <= 30; i++) {
    await moveTo({ x: from.x + along.x * 0.1 * i, y: from.y + along.y * 0.1 * i }, 'move');
    const now = arrangement(await waitForState(page, (s) => s.board, 'the board'));
    if (now !== solved) return now;
  }
  throw new Error('three spacings along the row made no step');
}

async function puzzleKey(page) {
  return 'zorvane/v1.0' + (await state(page)).board.puzzleKey;
}

await withPhone('leave-held', async ({ page, context, url }) => {
  await openAfterTutorial(page, url);
  const key = await puzzleKey(page);

  // A finger, through the browser's touch events, then the page reloaded under it.
  await pressStart(page);
  const cdp = await context.newCDPSession(page);
  const touched = await dragUntilAStepShows(page, (p, what) =>
    cdp.send('Input.dispatchTouchEvent', { type: what === 'down' ? 'touchStart' : 'touchMove', touchPoints: [{ x: p.x, y: p.y, id: 1 }] }));
  check((await storedItems(page))[key] !== touched, 'the step was stored before the page went away');
  await page.reload();
  // The finger lifts only on the new page, which never saw it go down.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }).catch(() => {});
  await cdp.detach().catch(() => {});
  check((await storedItems(page))[key] === touched, `the page went away with ${touched} shown but ${(await storedItems(page))[key]} stored`);
  await waitForGame(page);
  check(arrangement(await state(page)) === touched, `after the reload the board holds ${arrangement(await state(page))}, not ${touched}`);

  // The mouse, its button held down as the tab closes.
  const s = await waitForState(page, (x) => x.ui.some((u) => u.name === 'StartButton' && u.reachable), 'the start button');
  const start = centre(element(s, 'StartButton'));
  await page.mouse.click(start.x, start.y);
  await waitForState(page, (x) => !element(x, 'StartButton').reachable, 'the start overlay to go');
  const clicked = await dragUntilAStepShows(page, async (p, what) => {
    await page.mouse.move(p.x, p.y);
    if (what === 'down') await page.mouse.down();
  });
  await page.close();
  const again = await context.newPage();
  await again.goto(url);
  check((await storedItems(again))[key] === clicked, `the tab closed with ${clicked} shown but ${(await storedItems(again))[key]} stored`);
  await waitForGame(again);
  check(arrangement(await state(again)) === clicked, `the board came back as ${arrangement(await state(again))}, not ${clicked}`);
});
