// The web edition in a real browser (headless Chromium through
// puppeteer-core), against the folder served on 127.0.0.1:
//   node browser.mjs PUPPETEER URL NATIVE-LOG NATIVE-DIGEST SHOTS FROSTNIGHT SITE MP4
// - the page shows the prompt; typing 3 and Enter starts the show: frames
//   advance, the title names the scene, F12 names its PNG as the window
//   does, P and a hidden tab pause (the picture stands still) and resume,
//   full screen comes and goes, Esc moves on to the next scene; a level
//   picked with the buttons under the prompt starts the show too;
// - ?level=3&seed=1&fast=1 runs the whole show: its frame log equals the
//   native run's line for line and the chip's samples and writes have the
//   native digests; the PNG of a credits frame shown (as F12 saves it) has
//   the pixels of the native --png of that frame;
// - a bad parameter shows its message instead of the show; an answer at
//   the prompt that is no number shows the error report with "Play again"
//   and no level buttons; the page opened from a file says to serve it
//   over http and how;
// - a pause shows its notice on the picture; once the scroller's message
//   has passed (the key script pressing a key there, so no Esc comes by
//   itself) "Esc to go on" shows on the picture, never in the frame's PNG,
//   and goes with the Esc that the "Go on" button or a tap gives;
// - the .mp4 for sharing plays: 1440 x 1080, its time running;
// - the card: "Make it a card" opens a form under the picture whose fields
//   give the program's own message as one types (and keep the keys from the
//   prompt); "Copy link" puts the card's address on the clipboard; the
//   preview plays from the scroller on in real time, its picture the native
//   program's; the copied address plays the card from the prompt, where the
//   level is typed, with the frame log of the native run with the card.
// Screenshots of the title picture, the credits and the card go to SHOTS.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { execFileSync, spawnSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [puppeteerPath, url, nativeLogPath, nativeDigestPath, shots, frostnight, site, mp4] =
  process.argv.slice(2);
const { default: puppeteer } = await import(pathToFileURL(resolve(puppeteerPath)).href);

const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function chromium() {
  if (process.env.FROSTNIGHT_CHROMIUM) return process.env.FROSTNIGHT_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

// Chromium will not start as root with its sandbox; users keep it.
const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic', '--mute-audio'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });

async function open(query, where = browser) {
  const page = await where.newPage();
  page.on('pageerror', (error) => check(false, `${query}: no script error (${error.message})`));
  await page.setViewport({ width: 960, height: 760 });
  await page.goto(url + query, { waitUntil: 'load' });
  return page;
}

const state = (page) => page.evaluate(() => window.frostnight && window.frostnight.state());

async function waitFor(page, what, test, timeout) {
  const until = Date.now() + timeout;
  for (;;) {
    const now = await state(page);
    if (now && test(now)) return now;
    if (Date.now() > until) {
      check(false, `${what} (within ${timeout / 1000} s; last state ${JSON.stringify(now)})`);
      return now;
    }
    await sleep(50);
  }
}

// An 8-bit PNG (indexed, RGB or RGBA) as its width, height, colour type,
// pixel aspect and colours (0xRRGGBB, row by row).
function decodePng(bytes) {
  const view = Buffer.from(bytes);
  let width = 0, height = 0, type = -1, aspect = '', palette = [];
  const data = [];
  for (let at = 8; at < view.length;) {
    const length = view.readUInt32BE(at), name = view.toString('latin1', at + 4, at + 8);
    const body = view.subarray(at + 8, at + 8 + length);
    if (name === 'IHDR') [width, height, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[9]];
    if (name === 'pHYs') aspect = `${body.readUInt32BE(0)}:${body.readUInt32BE(4)}`;
    if (name === 'PLTE') for (let i = 0; i < length; i += 3) palette.push(body[i] << 16 | body[i + 1] << 8 | body[i + 2]);
    if (name === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const step = { 3: 1, 2: 3, 6: 4 }[type], row = width * step;
  const raw = inflateSync(Buffer.concat(data)), bytes8 = new Uint8Array(row * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (row + 1)];
    for (let x = 0; x < row; ++x) {
      const left = x >= step ? bytes8[y * row + x - step] : 0, up = y ? bytes8[(y - 1) * row + x] : 0;
      const corner = x >= step && y ? bytes8[(y - 1) * row + x - step] : 0;
      const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const predictor = [0, left, up, (left + up) >> 1,
        pa <= pb && pa <= pc ? left : pb <= pc ? up : corner][filter];
      bytes8[y * row + x] = (raw[y * (row + 1) + 1 + x] + predictor) & 0xFF;
    }
  }
  const colours = new Array(width * height);
  for (let i = 0; i < colours.length; ++i) {
    const at = i * step;
    colours[i] = step === 1 ? palette[bytes8[at]] : bytes8[at] << 16 | bytes8[at + 1] << 8 | bytes8[at + 2];
  }
  return { width, height, type, aspect, colours };
}

// How the picture on screen differs from the frame's own pixels: at a
// size of whole multiples each of its pixels must be a block of one colour,
// the frame pixel's; at any other size every colour shown must still be
// one of the frame's (the browser's nearest neighbour, no smoothing).
async function enlargement(page, frame) {
  const box = await page.$eval('#screen', (s) => {
    const r = s.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  // The pause's notice over the picture is the page's, not the frame's.
  await page.$eval('#notice', (n) => { n.style.visibility = 'hidden'; });
  const shot = decodePng(await page.screenshot({ clip: box, type: 'png' }));
  await page.$eval('#notice', (n) => { n.style.visibility = ''; });
  const across = shot.width / frame.width, down = shot.height / frame.height;
  const whole = Number.isInteger(across) && Number.isInteger(down);
  const theirs = new Set(frame.colours);
  let wrong = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const colour = shot.colours[y * shot.width + x];
      const expected = frame.colours[Math.floor(y / down) * frame.width + Math.floor(x / across)];
      if (whole ? colour !== expected : !theirs.has(colour)) ++wrong;
    }
  }
  return { size: `${shot.width}x${shot.height}`, whole, wrong };
}

// The notices' text is drawn in a colour no 6-bit DAC level gives.
const NoticeText = 0xF0F0FF;
const noticePixels = (picture) => picture.colours.filter((c) => c === NoticeText).length;
async function shownPicture(page) {
  const box = await page.$eval('#stage', (s) => {
    const r = s.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  return decodePng(await page.screenshot({ clip: box, type: 'png' }));
}

const digest = Object.fromEntries(readFileSync(nativeDigestPath, 'utf8').trim().split('\n')
  .map((line) => line.split(' ')));

async function interactive() {
  const page = await open('');
  const prompt = await waitFor(page, 'the prompt is shown', (s) => s.stats.firstPictureAt > 0, 10000);
  console.log(`     the prompt is on screen ${Math.round(prompt.stats.firstPictureAt)} ms after the first request`);
  const log = await page.evaluate(() => window.frostnight.frameLog());
  check(/ text - /.test(log.split('\n')[0]), 'the prompt is on the text screen');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  const snowfall = await waitFor(page, 'the show starts after 3 and Enter', (s) => s.scene === 'snowfall', 10000);
  await sleep(1500);
  const later = await state(page);
  check(later.shownFrame > snowfall.shownFrame + 40, `frames advance (${snowfall.shownFrame} to ${later.shownFrame} in 1.5 s)`);
  check((await page.title()) === 'Frostnight \u2014 snowfall', `the title names the scene ("${await page.title()}")`);
  await page.screenshot({ path: `${shots}/title.png` });

  await page.keyboard.press('F12');
  const name = await page.evaluate(() => window.frostnight.lastScreenshot);
  const shot = /^frostnight-\d{8}-\d{6}-frame-(\d{6})\.png$/.exec(name);
  check(shot && Number(shot[1]) > snowfall.shownFrame, `F12 saves the frame shown as ${name}`);
  // Its copy for sharing beside it: 1280 x 960, the same picture (the same
  // mean colour within a level, as an enlargement keeps it).
  let shared = null;
  for (let tries = 0; !shared && tries < 100; ++tries) {
    await sleep(50);
    shared = await page.evaluate(async () => {
      const s = window.frostnight.lastSharedScreenshot;
      const bytes = async (blob) => Array.from(new Uint8Array(await blob.arrayBuffer()));
      return s && { name: s.name, exact: await bytes(s.exact), scaled: await bytes(s.scaled) };
    });
  }
  check(shared && shared.name === name.replace(/\.png$/, '-1280x960.png'),
    `F12 saves its copy for sharing beside it (${shared && shared.name})`);
  if (shared) {
    const exact = decodePng(shared.exact), scaled = decodePng(shared.scaled);
    const mean = (png, shift) => png.colours.reduce((sum, c) => sum + (c >> shift & 0xFF), 0) / png.colours.length;
    const apart = Math.max(...[16, 8, 0].map((shift) => Math.abs(mean(exact, shift) - mean(scaled, shift))));
    check(scaled.width === 1280 && scaled.height === 960 && apart < 1,
      `the copy is ${scaled.width} x ${scaled.height}, its mean colour ${apart.toFixed(2)} levels from the frame's`);
  }

  await page.keyboard.press('p');
  await sleep(300);
  const paused = await state(page);
  await sleep(700);
  const stillPaused = await state(page);
  check(paused.paused && stillPaused.shownFrame === paused.shownFrame && stillPaused.frame === paused.frame,
    'P pauses the show: the picture stands still');
  check((await page.title()).endsWith('(paused)'), 'the title says the show is paused');
  check(stillPaused.notice === 'pause' && noticePixels(await shownPicture(page)) > 0,
    `the pause shows its notice on the picture ("${stillPaused.notice}")`);
  await page.keyboard.press('p');
  await sleep(500);
  const resumed = await state(page);
  check(!resumed.paused && resumed.shownFrame > stillPaused.shownFrame, 'P again resumes the show');
  check(resumed.notice === '' && noticePixels(await shownPicture(page)) === 0, 'the pause\'s notice goes with it');

  // A hidden tab pauses the show and a shown one resumes it. The headless
  // browser never hides a tab, so the page is told as a browser tells it.
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await sleep(300);
  const hidden = await state(page);
  await sleep(500);
  check(hidden.paused && (await state(page)).frame === hidden.frame, 'a hidden tab pauses the show');
  await setHidden(false);
  await sleep(300);
  check(!(await state(page)).paused, 'the tab shown again resumes the show');

  const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? '');
  await page.click('#fullscreen');
  await sleep(300);
  const byButton = await fullscreen();
  await page.keyboard.press('F11');
  await sleep(300);
  const offByF11 = await fullscreen();
  await page.mouse.click(480, 300, { clickCount: 2 });
  await sleep(300);
  const byDoubleClick = await fullscreen();
  await page.keyboard.press('F11');
  await sleep(300);
  check(byButton === 'stage' && offByF11 === '' && byDoubleClick === 'stage' && (await fullscreen()) === '',
    'the button and a double-click make the picture full screen, F11 toggles it');

  // Esc parks the flakes as they reach the ground; the scene ends when the
  // last one is down, about 900 frames later, against 1900 frames without.
  await page.keyboard.press('Escape');
  await waitFor(page, 'Esc ends the snowfall', (s) => s.scene === 'nightfall', 20000);
  const frames = await page.evaluate(() => window.frostnight.frameLog());
  const first = (name) => frames.split('\n').find((line) => line.split(' ')[3] === name)?.split(' ')[0];
  const snowfallFrames = first('nightfall') - first('snowfall');
  check(snowfallFrames < 1500, `Esc shortens the snowfall (${snowfallFrames} frames, 1900 without)`);
  check((await page.title()) === 'Frostnight \u2014 nightfall', 'the title names the next scene');
  await page.close();
}

// Without a keyboard the level is picked under the picture.
async function pickedLevel() {
  const page = await open('');
  await waitFor(page, 'the prompt is shown', (s) => s.stats.firstPictureAt > 0, 10000);
  const buttons = await page.$$('#levels button');
  check(buttons.length === 5, 'five level buttons wait under the prompt');
  await buttons[1].click();
  const started = await waitFor(page, 'the show starts with the picked level', (s) => s.scene === 'snowfall', 10000);
  const hidden = await page.$eval('#levels', (levels) => levels.hidden);
  check(started.scene === 'snowfall' && hidden, 'picking 2 starts the show and the buttons go');
  await page.close();
}

async function wholeShow() {
  const page = await open('?level=3&seed=1&fast=1');
  let credits = false, creditsPng = null;
  const until = Date.now() + 600000;
  let now = await state(page);
  while (!now.ended && Date.now() < until) {
    // Some 3400 frames into the credits their first names are up. The show
    // is paused for the pictures: running fast it keeps the page so busy
    // that a screenshot would come long after (at the end of the show).
    if (!credits && now.scene === 'credits' && now.frame >= 20000) {
      await page.keyboard.press('p');
      await waitFor(page, 'the show pauses in the credits', (s) => s.paused, 10000);
      creditsPng = await page.evaluate(() => window.frostnight.framePng());
      await page.screenshot({ path: `${shots}/credits.png` });
      // The 4:3 box at 960 x 720 enlarges 320 x 200 by 3 across and 3.6
      // down; at 1600 x 1200 by whole numbers, 5 and 6.
      const frame = decodePng(creditsPng.bytes);
      const sizes = [await enlargement(page, frame)];
      await page.setViewport({ width: 1600, height: 1231 });
      await sleep(300);
      sizes.push(await enlargement(page, frame));
      await page.setViewport({ width: 960, height: 760 });
      check(sizes[0].size === '960x720' && sizes[1].size === '1600x1200' && sizes[1].whole &&
        sizes.every((s) => s.wrong === 0),
        `the picture is enlarged with sharp pixels (${sizes.map((s) => `${s.size}: ${s.wrong} pixels off`).join(', ')})`);
      await page.keyboard.press('p');
      credits = true;
    }
    await sleep(200);
    now = await state(page);
  }
  check(now.ended && now.exitCode === 0, `the whole show ends with exit code 0 (${now.exitCode})`);
  const log = await page.evaluate(() => window.frostnight.frameLog());
  const last = log.trimEnd().split('\n').pop().split(' ');
  const again = await page.$eval('#again', (button) => !button.hidden);
  check(now.shownFrame === Number(last[0]) && last[2] === 'text' && last[5] === '15' && again,
    `the page ends on the unfolded text screen (frame ${now.shownFrame}: ${last.join(' ')}) and offers to play again`);
  await page.screenshot({ path: `${shots}/end.png` });
  const native = readFileSync(nativeLogPath, 'utf8');
  const ours = log.split('\n'), theirs = native.split('\n');
  let first = 0;
  while (first < ours.length && ours[first] === theirs[first]) ++first;
  check(log === native, `the frame log equals the native one line for line (${theirs.length - 1} lines` +
    (log === native ? ')' : `; first difference at line ${first + 1}: "${ours[first]}" against "${theirs[first]}")`));
  const samples = await page.evaluate(() => window.frostnight.chipSamplesHash());
  const writes = await page.evaluate(() => window.frostnight.chipWritesHash());
  check(samples === digest.samples, `the chip's samples have the native digest (${samples})`);
  check(writes === digest.writes, `the chip's writes have the native digest (${writes})`);
  if (creditsPng) {
    const folder = mkdtempSync(join(tmpdir(), 'frostnight-png-'));
    execFileSync(frostnight, ['--headless', '--seed', '1', '--png', folder, '--png-frames',
      String(creditsPng.frame)], { input: '3\n', stdio: ['pipe', 'ignore', 'inherit'] });
    const native = decodePng(readFileSync(join(folder, `frame-${String(creditsPng.frame).padStart(6, '0')}.png`)));
    rmSync(folder, { recursive: true });
    const ours = decodePng(creditsPng.bytes);
    const same = ours.width === native.width && ours.height === native.height &&
      ours.colours.every((c, i) => c === native.colours[i]);
    check(same && ours.type === 3 && ours.aspect === native.aspect,
      `the PNG of frame ${creditsPng.frame} shown is an indexed ${ours.width}x${ours.height} picture ` +
      `with aspect ${ours.aspect} and the native PNG's pixels`);
  } else {
    check(false, 'a credits frame was shown to take its PNG');
  }
  const wall = (now.stats.endedAt - now.stats.startedAt) / 1000;
  console.log(`whole show: ${now.seconds.toFixed(1)} s of show in ${wall.toFixed(1)} s, ` +
    `${(now.seconds / wall).toFixed(1)} times real time`);
  await page.close();
}

// The native program's PNG of a frame, headless at level 3 with seed 1 and
// the options given, against one the page saved: the same pixels.
function samePngAsNative(shot, options) {
  const folder = mkdtempSync(join(tmpdir(), 'frostnight-png-'));
  execFileSync(frostnight, ['--headless', '--seed', '1', ...options, '--png', folder, '--png-frames',
    String(shot.frame)], { input: '3\n', stdio: ['pipe', 'ignore', 'inherit'] });
  const native = decodePng(readFileSync(join(folder, `frame-${String(shot.frame).padStart(6, '0')}.png`)));
  rmSync(folder, { recursive: true });
  const ours = decodePng(shot.bytes);
  return ours.width === native.width && ours.height === native.height &&
    ours.colours.every((c, i) => c === native.colours[i]);
}

// What the native program says of a card's text (after "frostnight: ").
function nativeSays(option, text) {
  const run = spawnSync(frostnight, ['--headless', `--${option}`, text], { input: '3\n' });
  return run.stderr.toString().trim().replace(/^frostnight: /, '');
}

async function card() {
  const greeting = 'Merry Christmas, Anna!\nLove from Bert', to = 'Anna', from = 'Bert';
  const options = ['--greeting', greeting, '--to', to, '--from', from];
  const page = await open('?seed=1');
  await waitFor(page, 'the prompt is shown', (s) => s.stats.firstPictureAt > 0, 10000);
  await page.click('#card-open');
  await sleep(300);
  const boxes = await page.evaluate(() => ['screen', 'card'].map((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return { top: box.top, bottom: box.bottom, height: box.height };
  }));
  const formShown = await page.$eval('#card', (form) => !form.hidden);
  check(formShown && boxes[0].bottom <= boxes[1].top + 1 && boxes[0].height > 300,
    `"Make it a card" opens the form under the picture (picture ${Math.round(boxes[0].top)} to ` +
    `${Math.round(boxes[0].bottom)}, form from ${Math.round(boxes[1].top)})`);

  const field = (name) => page.$eval(`#card-${name}-check`, (e) => e.textContent);
  const buttons = () => page.$$eval('#card-preview, #card-copy', (all) => all.map((b) => b.disabled));
  await page.type('#card-greeting', 'Frohe Weihnachten \u20ac');
  await page.type('#card-to', 'Anna1');
  const bad = [await field('greeting'), await field('to')];
  const expected = [nativeSays('greeting', 'Frohe Weihnachten \u20ac'), nativeSays('to', 'Anna1')];
  check(bad[0] === expected[0] && bad[1] === expected[1] && (await buttons()).every((d) => d),
    `the form refuses what the program refuses, in its words ("${bad[0]}"; "${bad[1]}")`);
  await page.$eval('#card-greeting', (e) => { e.value = ''; });
  await page.$eval('#card-to', (e) => { e.value = ''; });
  await page.type('#card-greeting', 'Merry Christmas, Anna!');
  await page.keyboard.press('Enter');
  await page.type('#card-greeting', 'Love from Bert');
  await page.type('#card-to', to);
  await page.type('#card-from', from);
  const good = [await field('greeting'), await field('to'), await field('from')];
  await page.screenshot({ path: `${shots}/card-form.png` });
  const typed = await state(page);
  check(good.every((m) => m === '') && (await buttons()).every((d) => !d) && typed.scene === '' && !typed.ended,
    'the card as typed is taken, and what was typed stayed out of the prompt');

  const origin = new URL(url).origin;
  await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  await page.click('#card-copy');
  await sleep(300);
  const copied = await page.evaluate(() => window.frostnight.copiedLink);
  const clipboard = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
  const link = new URL(copied || 'http://nowhere/');
  check(copied !== '' && clipboard === copied && link.searchParams.get('greeting') === greeting &&
    link.searchParams.get('to') === to && link.searchParams.get('from') === from &&
    [...link.searchParams.keys()].length === 3 && !/[ \n+]/.test(link.search),
    `"Copy link" copies the card's address, its texts URL-encoded (${copied})`);

  // The preview goes to the scroller flat out, then plays in real time.
  const asked = Date.now();
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#card-preview')]);
  const preview = new URL(page.url()).searchParams;
  await waitFor(page, 'the preview reaches the scroller', (s) => s.scene === 'scroller', 30000);
  const reached = (Date.now() - asked) / 1000;
  await sleep(500);
  const settled = await state(page);
  await sleep(2000);
  const pace = ((await state(page)).shownFrame - settled.shownFrame) / 2;
  check(preview.get('at') === 'scroller' && preview.get('level') === '3' && preview.get('seed') === '1' &&
    preview.get('greeting') === greeting && reached < 20 && pace > 50 && pace < 90,
    `the preview plays from the scroller on (there ${reached.toFixed(1)} s after the click, then ` +
    `${pace.toFixed(0)} frames a second)`);
  const log = await page.evaluate(() => window.frostnight.frameLog());
  const start = Number(log.split('\n').find((line) => line.split(' ')[3] === 'scroller').split(' ')[0]);
  // Once the band has grown in, the greeting's first letters scroll in.
  await waitFor(page, 'the greeting scrolls in', (s) => s.shownFrame > start + 160 + 250, 15000);
  await page.keyboard.press('p');
  await waitFor(page, 'the preview pauses', (s) => s.paused, 5000);
  const shot = await page.evaluate(() => window.frostnight.framePng());
  await page.screenshot({ path: `${shots}/card.png` });
  check(shot && samePngAsNative(shot, options),
    `the preview's frame ${shot && shot.frame} in the scroller is the native program's with the card`);
  await page.close();

  // The copied address, as whom the card is for opens it: the prompt waits
  // for the level, typed there, and the greeting scrolls as in the native
  // run with the card, frame for frame (the frames counted from the
  // scroller, since the typing took the time it took).
  const nativeLog = spawnSync(frostnight, ['--headless', '--seed', '1', ...options, '--frame-log', '-'],
    { input: '3\n', maxBuffer: 1 << 26 }).stdout.toString();
  const scrolled = (text) => text.split('\n').filter((line) => line.split(' ')[3] === 'scroller')
    .map((line) => line.split(' ').slice(2).join(' '));
  const played = await open(link.search + '&seed=1&fast=1');
  await waitFor(played, 'the card waits at the prompt', (s) => s.stats.firstPictureAt > 0, 10000);
  await sleep(300);
  const waiting = await state(played);
  await played.keyboard.type('3');
  await played.keyboard.press('Enter');
  const ended = await waitFor(played, 'the card plays to its end', (s) => s.ended, 300000);
  const typedLog = await played.evaluate(() => window.frostnight.frameLog());
  const ours = scrolled(typedLog), theirs = scrolled(nativeLog);
  check(waiting.scene === '' && !waiting.ended && ended.exitCode === 0 && ours.length > 1000 &&
    ours.join('\n') === theirs.join('\n'),
    `the card's address waits for the level, then the greeting scrolls as natively (${ours.length} frames ` +
    `in the scroller, ${theirs.length} natively)`);
  await played.close();
  // With the level in the address, every frame is the native run's.
  const given = await open(link.search + '&level=3&seed=1&fast=1');
  await waitFor(given, 'the card plays to its end', (s) => s.ended, 300000);
  const givenLog = await given.evaluate(() => window.frostnight.frameLog());
  check(givenLog === nativeLog, `with ?level=3 the card's frame log equals the native one ` +
    `(${nativeLog.split('\n').length - 1} lines, ${givenLog.split('\n').length - 1} on the page)`);
  await given.close();
}

// An answer that is no number: the text screen's error report, also under
// the picture, with the level buttons gone and "Play again" offered.
async function promptError() {
  const page = await open('');
  await waitFor(page, 'the prompt is shown', (s) => s.stats.firstPictureAt > 0, 10000);
  await page.keyboard.type('x');
  await page.keyboard.press('Enter');
  const ended = await waitFor(page, 'the show ends at the prompt', (s) => s.ended, 10000);
  const bar = await page.evaluate(() => ({
    keys: document.getElementById('keys').textContent,
    levels: !document.getElementById('levels').hidden,
    again: !document.getElementById('again').hidden,
  }));
  check(ended.exitCode === 106 && bar.keys === 'Error 106: invalid numeric input ("x" is not a number).' &&
    !bar.levels && bar.again, `a bad answer ends with its report under the picture: "${bar.keys}", ` +
    `buttons ${bar.levels ? 'still shown' : 'gone'}, Play again ${bar.again ? 'offered' : 'missing'}`);
  const log = (await page.evaluate(() => window.frostnight.frameLog())).trimEnd().split('\n');
  check(log[log.length - 1].split(' ')[2] === 'text', 'the text screen with the report stays up');
  await page.close();
}

// Opened as a file, the page cannot load its WebAssembly: it says so, and how.
async function fromFile() {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(join(site, 'index.html')).href, { waitUntil: 'load' });
  await sleep(500);
  const text = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
  check(text.includes('served over http') && text.includes('python3 -m http.server'),
    `opened from file:// the page says how to serve it ("${text}")`);
  await page.close();
}

// The scroller's wait in real time (Esc shortens the title scenes; the
// message takes a minute): the notice once the message has passed, on the
// picture and never in the frame's PNG, gone after the Esc that `goOn`
// gives.
// Each runs in a browser of its own, whose page is shown (a page behind
// another in the same window gets no animation frames).
async function scrollerWait(name, goOn) {
  const own = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
  const page = await open('?level=1&seed=1&keys=esc@snowfall+1f,esc@logo-rise+1f,esc@moonrise+1f,esc@sleigh+1f', own);
  if (name === 'a tap') await page.emulate({ viewport: { width: 960, height: 760, hasTouch: true } });
  const seen = await waitFor(page, `${name}: the scroller's notice shows`, (s) => s.notice === 'esc', 300000);
  const picture = await shownPicture(page);
  const log = (await page.evaluate(() => window.frostnight.frameLog())).split('\n');
  const start = Number(log.find((line) => line.split(' ')[3] === 'scroller').split(' ')[0]);
  // The scroller's frames count from the frame before its first, where its
  // marker came (as a key script's do).
  const passed = start - 1 + Number(digest['scroller-message-frames']);
  check(seen.firstEscNotice >= passed && seen.firstEscNotice < passed + 35,
    `${name}: the notice first shows at frame ${seen.firstEscNotice}, once the message has passed (${passed})`);
  const png = decodePng((await page.evaluate(() => window.frostnight.framePng())).bytes);
  const goButton = await page.$eval('#goon', (b) => !b.hidden);
  check(noticePixels(picture) > 0 && noticePixels(png) === 0 && goButton,
    `${name}: "Esc to go on" is on the picture (${noticePixels(picture)} pixels of its text), not in the ` +
    `frame's PNG, and the Go on button shows`);
  await goOn(page);
  const gone = await waitFor(page, `${name}: the scroller ends`, (s) => s.scene === 'sprite-bounce', 20000);
  check(gone.notice === '' && !(gone.esc & 1) && !(await page.$eval('#goon', (b) => !b.hidden)),
    `${name} does what Esc does: the scroller ends, its notice and the button go`);
  await own.close();
}

// The browser plays the .mp4 that is made for sharing.
async function sharingVideo() {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(mp4).href, { waitUntil: 'load' });
  const played = await page.evaluate(async () => {
    const video = document.querySelector('video');
    if (!video) return { error: 'no video' };
    video.muted = true;
    await video.play().catch(() => {});
    await new Promise((resolve) => setTimeout(resolve, 1500));
    return { width: video.videoWidth, height: video.videoHeight, time: video.currentTime,
      error: video.error && video.error.code };
  });
  check(played.width === 1440 && played.height === 1080 && played.time > 0.5 && !played.error,
    `the sharing .mp4 plays in the browser (${JSON.stringify(played)})`);
  await page.close();
}

async function badParameters() {
  const cases = [
    ['?level=9', 'level=9: the detail level is a number from 1 to 5'],
    ['?seed=abc', 'seed=abc: the seed is a whole number'],
    ['?keys=esc@nowhere+2s', '"nowhere" is not a scene of the show'],
    ['?keys=esc@snowfall%2B2', 'the time after the scene must end in s'],
    ['?level=3&seed=1&keys=', 'key script is empty'],
    ['?fast=2', 'fast=2: fast is 0 or 1'],
    ['?greeting=%E2%82%AC', nativeSays('greeting', '\u20ac')],
    ['?to=', 'the To name is empty'],
    ['?at=nowhere', '"nowhere" is not a scene of the show'],
  ];
  for (const [query, expected] of cases) {
    const page = await open(query);
    await page.waitForSelector('#message:not([hidden])', { timeout: 5000 }).catch(() => {});
    const text = await page.$eval('#message', (m) => (m.hidden ? '' : m.textContent));
    const s = await state(page);
    check(text.includes(expected) && !s.running, `${query} shows "${expected}" and plays nothing`);
    await page.close();
  }
}

try {
  await interactive();
  await pickedLevel();
  await promptError();
  await fromFile();
  await sharingVideo();
  await Promise.all([
    scrollerWait('the Go on button', (page) => page.click('#goon')),
    scrollerWait('a tap', async (page) => {
      const box = await page.$eval('#screen', (s) => { const r = s.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
      await page.touchscreen.tap(box[0], box[1]);
    }),
  ]);
  await badParameters();
  await card();
  await wholeShow();
} finally {
  await browser.close();
}
console.log(`browser: ${failures.length === 0 ? 'all checks passed' : failures.length + ' failed'}`);
process.exit(failures.length === 0 ? 0 : 1);
