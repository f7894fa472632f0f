// A browser that refuses the page its storage (as some private modes do):
// the game plays on from memory, and says so in one log line, no error.
import { withPhone, waitForGame, waitForState, pressStart, dragAlongRow, state, check } from './phone.mjs';

await withPhone('storage-refused', async ({ page, url }) => {
  const warnings = [];
  page.on('console', (m) => {
    if (m.text().includes('prefs:')) warnings.push(m.type() + ': ' + m.text());
  });
  await page.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The page may not use storage', 'SecurityError');
      },
    });
  });
  await page.goto(url);
  await waitForGame(page);
  const key = 'v1.0' + (await state(page)).board.puzzleKey;
  const before = JSON.stringify((await state(page)).board.slots);
  await pressStart(page);
  await dragAlongRow(page);
  const moved = await waitForState(page, (s) => JSON.stringify(s.board.slots) !== before && s.prefs[key] !== undefined,
    'a move kept in memory');
  check(moved.prefs['v1.0-sfx'] === 1, 'the settings are not kept in memory');
  check(warnings.length === 1 && warnings[0].startsWith('warning:'), 'the refusal was said as: ' + JSON.stringify(warnings));
});
