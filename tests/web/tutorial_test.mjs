// A first run's tutorial in the browser: the player drags each lesson's
// glowing row back, opens the menu and holds shuffle; the tutorial ends, the
// page keeps its marker, and a reload opens the regular game on the
// shuffled board.
import {
  withPhone, waitForGame, waitForState, pressStart, pressWhenReachable, holdUntil, drag, element, centre, state, layout,
  storedItems, check,
} from './phone.mjs';

const LESSONS = [
  { stage: 'Step1', type: 'LeftRight', clockwise: false },
  { stage: 'Step2', type: 'TopLeftBotRight', clockwise: true },
  { stage: 'Step3', type: 'TopRightBotLeft', clockwise: false },
];

// A lesson waits for the player once its line of text shows.
const says = (s, text) => s.ui.some((u) => u.name === 'TutorialText' && u.active && u.text === text);

await withPhone('tutorial', async ({ page, url }) => {
  await page.goto(url);
  await waitForGame(page);
  const first = await state(page);
  check(first.board.state === 'Tutorial', 'a fresh page does not start the tutorial: ' + first.board.state);
  check(first.tutorial.stage === 'NotStarted', 'the tutorial began before the start press');
  await pressStart(page);

  const l = await layout(page);
  const at = (id) => {
    const p = l.slots.find((s) => s.id === id).screen;
    return { x: p[0], y: p[1] };
  };
  for (const lesson of LESSONS) {
    const s = await waitForState(page, (x) => x.tutorial.stage === lesson.stage && says(x, 'Drag the glowing row back'),
      lesson.stage + ' to take the drag');
    const chain = l.chains.find((c) => c.id === s.tutorial.chain);
    check(chain && chain.type === lesson.type, `${lesson.stage} teaches chain ${s.tutorial.chain}, not a ${lesson.type} row`);
    const first = at(chain.ring[0]), last = at(chain.ring[chain.ring.length - 1]);
    const span = Math.hypot(last.x - first.x, last.y - first.y);
    const spacing = span / (chain.ring.length - 1);
    const way = (lesson.clockwise ? 1 : -1) * 1.6 * spacing / span;
    const from = at(chain.ring[Math.floor(chain.ring.length / 2)]);
    await drag(page, from, { x: from.x + (last.x - first.x) * way, y: from.y + (last.y - first.y) * way });
    await waitForState(page, (x) => x.tutorial.stage !== lesson.stage, lesson.stage + ' to end with the drag');
  }
  const back = await state(page);
  check(back.board.solved, 'the lessons did not leave the board solved');

  await waitForState(page, (x) => x.tutorial.stage === 'Reference' && says(x, 'Open the menu'), 'the reference lesson');
  await pressWhenReachable(page, 'ReferenceButton');
  const open = await waitForState(page, (x) => {
    const b = x.ui.find((u) => u.name === 'ShuffleButton');
    return x.tutorial.stage === 'MenuOpen' && b && b.reachable && b.interactable && b.alpha > 0.99;
  }, 'the shuffle button in the open menu');
  for (const name of ['UndoButton', 'RedoButton', 'SettingsButton'])
    check(element(open, name).alpha < 0.01, name + ' came out of the fan in the tutorial');
  await holdUntil(page, centre(element(open, 'ShuffleButton')), (x) => x.shuffle.state === 'Shuffling',
    'the held button to start the shuffle');
  const done = await waitForState(page, (x) => x.tutorial.stage === 'Finished' && x.shuffle.state === 'Idle',
    'the tutorial to finish', 60000);
  check(done.board.state === 'Regular', 'the finished tutorial left the board in ' + done.board.state);
  check(!done.board.solved, 'the shuffle left the board solved');
  const items = await storedItems(page);
  check(items['zorvane/v1.0-tutorial'] === '1', 'the page keeps no tutorial marker: ' + JSON.stringify(items));
  check(items['zorvane/Timer-V1.0'] !== undefined, 'the page keeps no timer marker');
  const arrangement = done.board.slots.map((s) => s.color).join('-');
  const key = 'zorvane/v1.0' + done.board.puzzleKey;
  check(items[key] === arrangement, `the page keeps ${items[key]} but the board shows ${arrangement}`);

  await page.reload();
  await waitForGame(page);
  const again = await state(page);
  check(again.board.state === 'Regular', 'the reload opened ' + again.board.state + ', not the regular game');
  const shown = again.board.slots.map((s) => s.color).join('-');
  check(shown === arrangement, `after the reload the board shows ${shown}, not the shuffled ${arrangement}`);
  await pressStart(page);
  const regular = await state(page);
  check(regular.tutorial.stage === 'NotStarted', 'the tutorial ran again after the reload');
});
