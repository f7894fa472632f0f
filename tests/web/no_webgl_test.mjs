// A browser without WebGL 2 gets a plain message on the page instead of the game.
import { withPhone, check } from './phone.mjs';

await withPhone('no-webgl', async ({ page, url }) => {
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('message').textContent.length > 0, null, { timeout: 30000 });
  const shown = await page.evaluate(() => ({
    text: document.getElementById('message').textContent,
    visible: !document.getElementById('status').classList.contains('gone'),
    game: typeof window.Module !== 'undefined',
  }));
  check(shown.visible && /WebGL 2/.test(shown.text), 'the page says ' + JSON.stringify(shown.text));
  check(!shown.game, 'the page started the game anyway');
}, { browserArgs: ['--disable-webgl', '--disable-webgl2'] });
