// Two tabs of the game in one browser: the first plays on the page's
// storage; the second says Zorvane is already open and writes nothing, until
// its Play here takes the storage over. The first then shows that it was
// taken over and writes nothing more, and the second goes on from the
// first's moves; after a reload the board is the second's. Once as a browser
// with Web Locks, once as one without them (they are deleted before the
// page runs), where the tabs settle it among themselves.
import {
  withPhone, openAfterTutorial, waitForGame, waitForState, waitForStoredChange, pressStart, pressWhenReachable,
  dragAlongRow, drag, layout, storedItems, state, element, centre, tap, check,
} from './phone.mjs';
import path from 'node:path';

const shows = (s, name) => s.ui.some((u) => u.name === name && u.active);

// A drag along the shortest horizontal row of three slots or more, high on
// the board: clear of the Play here button, which stands over its middle.
async function dragHighOnTheBoard(page) {
  const l = await layout(page);
  const row = l.chains.filter((c) => c.type === 'LeftRight' && c.ring.length >= 3)
    .sort((a, b) => a.ring.length - b.ring.length)[0].ring;
  const at = (id) => {
    const p = l.slots.find((s) => s.id === id).screen;
    return { x: p[0], y: p[1] };
  };
  const first = at(row[0]), last = at(row[row.length - 1]), from = at(row[Math.floor(row.length / 2)]);
  const spacing = (last.x - first.x) / (row.length - 1);
  await drag(page, from, { x: from.x + 1.6 * spacing, y: from.y });
}
const arrangement = (s) => s.board.slots.map((slot) => slot.color).join('-');

async function twoTabs(name, withoutLocks) {
  await withPhone(name, async ({ page: first, context, url, folder, errors }) => {
    if (withoutLocks) {
      await context.addInitScript(() => {
        delete Navigator.prototype.locks;
      });
    }
    await openAfterTutorial(first, url);
    if (withoutLocks) check(await first.evaluate(() => !('locks' in navigator)), 'navigator.locks is still there');
    const key = 'zorvane/v1.0' + (await state(first)).board.puzzleKey;
    await pressStart(first);
    let before = (await storedItems(first))[key];
    for (let step = 0; step < 6; step++) {
      await dragAlongRow(first);
      before = await waitForStoredChange(first, key, before, 'step ' + (step + 1) + ' to be stored');
    }
    const firstBoard = before;

    // The second tab looks, and writes nothing.
    const second = await context.newPage();
    second.on('console', (m) => {
      if (m.type() === 'error') errors.push('second tab: ' + m.text());
    });
    second.on('pageerror', (e) => errors.push('second tab: ' + e));
    const storedBefore = JSON.stringify(await storedItems(first));
    await second.goto(url);
    const looking = await waitForState(second, (s) => shows(s, 'OpenElsewhereText') &&
      element(s, 'PlayHereButton').reachable, 'the second tab to say Zorvane is already open');
    check(element(looking, 'OpenElsewhereText').text === 'Zorvane is already open',
      'the second tab says ' + element(looking, 'OpenElsewhereText').text);
    // Its intro plays on under the overlay and hands over to the menu, starting both scenes.
    await waitForState(second, (s) => s.scene === 'DifficultyScene' && shows(s, 'OpenElsewhereText'),
      'the second tab\'s menu, under its overlay');
    const storedAfter = await storedItems(second);
    const changed = Object.keys({ ...JSON.parse(storedBefore), ...storedAfter })
      .filter((k) => JSON.parse(storedBefore)[k] !== storedAfter[k]);
    check(changed.length === 0, 'the storage changed while the second tab looked: ' + changed.map((k) =>
      `${k}: ${JSON.parse(storedBefore)[k]} -> ${storedAfter[k]}`).join(', '));
    await second.screenshot({ path: path.join(folder, 'open-elsewhere.png') });
    if (process.env.ZORVANE_WEB_SHOTS) {
      await second.screenshot({ path: path.join(process.env.ZORVANE_WEB_SHOTS, name + '-open-elsewhere.png') });
    }
    check(!shows(await state(first), 'OpenElsewhereText'), 'the first tab shows the overlay while it plays');

    // Play here: the first tab is taken over, the second goes on from its six steps.
    await tap(second, centre(element(looking, 'PlayHereButton')));
    await waitForState(first, (s) => shows(s, 'OpenElsewhereText') &&
      element(s, 'OpenElsewhereText').text === 'Zorvane is now open elsewhere', 'the first tab to be taken over');
    await waitForState(second, (s) => !shows(s, 'OpenElsewhereText'), 'the second tab to play');
    await waitForGame(second);
    const taken = await state(second);
    check(arrangement(taken) === firstBoard, `the second tab shows ${arrangement(taken)}, not the first's ${firstBoard}`);
    await pressStart(second);
    await dragAlongRow(second);
    const secondBoard = await waitForStoredChange(second, key, firstBoard, 'the second tab\'s step to be stored');

    // The first tab, taken over, changes nothing: a drag on it is a drag on its overlay.
    const takenOver = await state(first);
    check(element(takenOver, 'PlayHereButton').reachable, 'the first tab offers no Play here');
    await dragHighOnTheBoard(first);
    await waitForState(first, (s) => s.frames > takenOver.frames + 30, 'the first tab to run on after the drag');
    const afterDrag = await state(first);
    check(shows(afterDrag, 'OpenElsewhereText') && afterDrag.undo === takenOver.undo &&
      arrangement(afterDrag) === arrangement(takenOver), 'the first tab made a move under its overlay');
    check((await storedItems(first))[key] === secondBoard, 'the first tab wrote over the second tab\'s step');

    await second.reload();
    await waitForGame(second);
    const reloaded = await state(second);
    check(arrangement(reloaded) === secondBoard, `after a reload the board is ${arrangement(reloaded)}, not ${secondBoard}`);
    check(!shows(reloaded, 'OpenElsewhereText'), 'the reloaded tab thinks another tab plays');
    await second.close();
  });
}

// Each run makes its folder under the temporary folder the test started with.
const tmp = process.env.TMPDIR;
await twoTabs('claim-locks', false);
if (tmp === undefined) delete process.env.TMPDIR;
else process.env.TMPDIR = tmp;
await twoTabs('claim-no-locks', true);
