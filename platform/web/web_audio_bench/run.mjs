// Drives headless Chromium over the DevTools protocol: opens each bench page
// in turn, lets it warm up, then reads the page's figures and the CPU every
// process of the browser used over the measured span.
// node --experimental-websocket run.mjs CHROMIUM BASE_URL PROFILE_DIR WARM_S MEASURE_S RUNS PAGE...
import {spawn} from 'node:child_process';
import {readFileSync, readdirSync, existsSync} from 'node:fs';
import {setTimeout as sleep} from 'node:timers/promises';

const [chromium, base, profile, warmS, measureS, runs, ...pages] = process.argv.slice(2);
const TICKS = 100;  // USER_HZ on Linux

function cpuSeconds(root) {
  const parent = new Map(), ticks = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(d)) continue;
    try {
      const s = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      parent.set(+d, +f[1]);
      ticks.set(+d, +f[11] + +f[12]);
    } catch {}
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === root) { sum += t; break; }
    }
  }
  return sum / TICKS;
}

const browser = spawn(chromium, [
  '--headless=new', '--no-sandbox', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
  '--autoplay-policy=no-user-gesture-required', '--no-first-run', 'about:blank',
], {stdio: 'ignore'});
let port = null;
for (let i = 0; i < 100 && !port; ++i) {
  await sleep(100);
  if (existsSync(`${profile}/DevToolsActivePort`)) port = readFileSync(`${profile}/DevToolsActivePort`, 'utf8').split('\n')[0];
}
if (!port) throw new Error('chromium did not open its DevTools port');
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
await new Promise((ok) => ws.addEventListener('open', ok));
let nextId = 1;
const waiting = new Map();
ws.addEventListener('message', (m) => {
  const msg = JSON.parse(m.data);
  if (msg.id && waiting.has(msg.id)) { waiting.get(msg.id)(msg); waiting.delete(msg.id); }
});
const send = (method, params = {}) => new Promise((ok) => {
  const id = nextId++;
  waiting.set(id, ok);
  ws.send(JSON.stringify({id, method, params}));
});
const evaluate = async (expr) => (await send('Runtime.evaluate', {expression: expr, returnByValue: true})).result.result.value;

const results = [];
for (let run = 0; run < +runs; ++run) {
  for (const page of pages) {
    await send('Page.navigate', {url: `${base}/${page}`});
    await sleep(+warmS * 1000);
    const before = await evaluate('JSON.stringify(window.audioBench || null)');
    const cpu0 = cpuSeconds(browser.pid);
    await sleep(+measureS * 1000);
    const cpu1 = cpuSeconds(browser.pid);
    const after = await evaluate('JSON.stringify(window.audioBench || null)');
    const ctx = await evaluate('JSON.stringify(window.Module && Module.audioContext ? ' +
        '{state: Module.audioContext.state, base: Module.audioContext.baseLatency, out: Module.audioContext.outputLatency} : null)');
    const a = JSON.parse(before), b = JSON.parse(after);
    results.push({page, run, cpuPercent: 100 * (cpu1 - cpu0) / +measureS,
      pumpMsPerSecond: b && a ? (b.pumpMs - a.pumpMs) / +measureS : null,
      frames: b && a ? b.frames - a.frames : null, meanQueuedMs: b ? b.meanQueuedMs : null,
      underruns: b && a ? b.underruns - a.underruns : null, context: JSON.parse(ctx)});
    console.error(JSON.stringify(results[results.length - 1]));
  }
}
console.log(JSON.stringify(results));
ws.close();
browser.kill();
