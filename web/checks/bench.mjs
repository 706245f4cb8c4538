// Figures of the web edition in headless Chromium (see bench/web_bench.sh):
//   node bench.mjs PUPPETEER URL fast      whole show with ?fast=1
//   node bench.mjs PUPPETEER URL prompt    first request to the prompt on screen
//   node bench.mjs PUPPETEER URL realtime SECONDS
//                                          a real-time run with sound: CPU share,
//                                          picture-to-sound distance, dropouts
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [puppeteerPath, url, mode, secondsText = '20'] = process.argv.slice(2);
const { default: puppeteer } = await import(pathToFileURL(resolve(puppeteerPath)).href);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const executable = process.env.FROSTNIGHT_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--mute-audio'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: executable, headless: true, args });
const state = (page) => page.evaluate(() => window.frostnight.state());

// Processor seconds of the browser and every process below it, in all and
// by kind of process (renderer, gpu-process, utility, ...).
function treeSeconds(root) {
  const parent = new Map(), used = new Map(), kind = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(pid), Number(fields[1]));
      used.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / 100);
      const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      kind.set(Number(pid), type ? type[1] : 'browser');
    } catch { /* the process ended meanwhile */ }
  }
  const seconds = { total: 0 };
  for (const [pid, time] of used) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p !== root) continue;
      seconds.total += time;
      seconds[kind.get(pid)] = (seconds[kind.get(pid)] ?? 0) + time;
      break;
    }
  }
  return seconds;
}

async function open(query) {
  const page = await browser.newPage();
  await page.setViewport({ width: 960, height: 760 });
  await page.goto(url + query, { waitUntil: 'load' });
  return page;
}

if (mode === 'fast') {
  const page = await open('?level=3&seed=1&fast=1');
  let now = await state(page);
  while (!now.ended) { await sleep(250); now = await state(page); }
  const wall = (now.stats.endedAt - now.stats.startedAt) / 1000;
  console.log(`web fast run: ${now.seconds.toFixed(1)} s of show in ${wall.toFixed(1)} s: ` +
    `${(now.seconds / wall).toFixed(1)} times real time (target: at least 10)`);
} else if (mode === 'prompt') {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await open('');
    let now = await state(page);
    while (!now.stats.firstPictureAt) { await sleep(10); now = await state(page); }
    times.push(now.stats.firstPictureAt);
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`web prompt: on screen ${Math.round(times[2])} ms after the first request ` +
    `(median of 5, ${Math.round(times[0])} to ${Math.round(times[4])}; target: at most 1000)`);
} else {
  const seconds = Number(secondsText);
  const page = await open('?level=3&seed=1');
  await page.mouse.click(480, 380); // the click that lets the page start its sound
  let now = await state(page);
  while (!now.sound) { await sleep(50); now = await state(page); }
  await sleep(2000);
  const root = browser.process().pid;
  const cpu0 = treeSeconds(root), wall0 = performance.now(), before = await state(page);
  await sleep(seconds * 1000);
  const cpu1 = treeSeconds(root), wall1 = performance.now();
  now = await state(page);
  const wall = (wall1 - wall0) / 1000, show = now.seconds - before.seconds;
  const used = {};
  for (const kind of Object.keys(cpu1)) used[kind] = cpu1[kind] - (cpu0[kind] ?? 0);
  const share = (time) => `${(100 * (time ?? 0) / wall).toFixed(1)}%`;
  console.log(`web real time: ${share(used.total)} of one core for the browser's processes together ` +
    `(target: under 20%; the page's renderer ${share(used.renderer)}, compositing ` +
    `${share(used['gpu-process'])}, the rest ${share(used.total - (used.renderer ?? 0) - (used['gpu-process'] ?? 0))}) ` +
    `over ${wall.toFixed(1)} s; ` +
    `${show.toFixed(2)} s of show played; sound ran short in ${now.stats.shortQuanta - before.stats.shortQuanta} of its ` +
    `128-sample blocks; picture at most ${(1000 * now.stats.syncMax).toFixed(1)} ms behind the ` +
    `sound heard (target: within 40); load ${readFileSync('/proc/loadavg', 'utf8').split(' ')[0]}`);
}
await browser.close();
