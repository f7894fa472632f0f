// Keyboard play in a desktop browser's window: the start by Space, a step
// of the ringed row by ".", undo by Z, redo by Y, a shuffle by a held S and
// the list of keys by "?", each heard through the page's keys as the
// desktop game hears its own, and the board saved after the step.
import {
  withPhone, DESKTOP, waitForState, state, element, centre, storedItems, check,
} from './phone.mjs';

const arrangement = (s) => s.board.slots.map((slot) => slot.color).join('-');

// The easy board by the mouse, as a desktop player chooses it.
async function openEasy(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.localStorage.setItem('zorvane/v1.0-tutorial', '1'));
  await page.reload();
  await waitForState(page, (x) => x.ui.some((u) => u.name === 'HardButton' && u.reachable), 'the menu', 60000);
  // The hard choice turns upright last; the menu has settled a moment later.
  await page.waitForTimeout(1000);
  const menu = await state(page);
  const easy = centre(element(menu, 'EasyButton'));
  await page.mouse.click(easy.x, easy.y);
  await waitForState(page, (x) => x.board && x.ui.some((u) => u.name === 'StartButton' && u.reachable), 'the board', 60000);
}

await withPhone('keys', async ({ page, url }) => {
  await openEasy(page, url);
  const solved = arrangement(await state(page));
  check((await state(page)).keys.highlight === null, 'a row was ringed before play started');

  await page.keyboard.press('Space');
  const started = await waitForState(page, (x) => !element(x, 'StartButton').reachable && x.keys.highlight !== null && x.keys.ring,
    'Space to start play and ring a row');
  const ringed = started.keys.highlight;
  const row = (await page.evaluate(() => window.zorvane.layout())).chains.find((c) => c.id === ringed);
  check(row && row.type === 'LeftRight', 'the first ring is not on a horizontal row: ' + JSON.stringify(row));

  await page.keyboard.press('.');
  const stepped = await waitForState(page, (x) => x.undo === 1 && !x.board.solved, 'the step by "."');
  check(arrangement(stepped) !== solved, 'the step left the board as it was');
  const saved = (await storedItems(page))['zorvane/v1.0Easy'];
  check(saved === arrangement(stepped), 'the board saved ' + saved + ' after its step, not ' + arrangement(stepped));

  await page.waitForTimeout(500);
  await page.keyboard.press('z');
  await waitForState(page, (x) => x.undo === 0 && x.redo === 1 && x.board.solved, 'the undo by Z');
  await page.waitForTimeout(500);
  await page.keyboard.press('y');
  const redone = await waitForState(page, (x) => x.undo === 1 && x.redo === 0 && !x.board.solved, 'the redo by Y');
  check(arrangement(redone) === arrangement(stepped), 'the redo gave ' + arrangement(redone));

  await page.waitForTimeout(500);
  await page.keyboard.down('s');
  await waitForState(page, (x) => x.shuffle.state === 'Shuffling', 'the held S to shuffle');
  await page.keyboard.up('s');
  const shuffled = await waitForState(page, (x) => x.shuffle.state === 'Idle' && x.shuffle.moves >= 50,
    'the shuffle to end after S is let go');
  check(shuffled.undo === 0, 'the shuffle left ' + shuffled.undo + ' moves to undo');

  await page.keyboard.press('Shift+Slash');
  await waitForState(page, (x) => x.keys.help && element(x, 'KeysHelp').active, '"?" to show the list of keys');
  // Tab stays in the game: the ring goes to the next direction's rows.
  await page.keyboard.press('Tab');
  await waitForState(page, (x) => x.keys.highlight !== ringed, 'Tab to move the ring');
}, { device: DESKTOP });
