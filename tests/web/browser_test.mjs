// Plays the browser edition in the system's headless Chromium on a site served on 127.0.0.1,
// checks what a player sees and hears, and prints the budgets measured on the way. With
// --shots DIR it keeps a screenshot of the page at each step there.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' },
    reference: { type: 'string' },
    work: { type: 'string' },
    'site-gzip': { type: 'string' },
    'wasm-us': { type: 'string' },
    'native-us': { type: 'string' },
    shots: { type: 'string' },
  },
});

// A start time on a clock tick's first twentieth, so the page's few milliseconds from
// start-up to the game's first reading stay on the tick the headless host reads.
const ticksPerSecond = 1193180 / 65536;
const startTime = (786600 + 0.05) / ticksPerSecond;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
// Budgets are reported, not checked: the machine's load moves them.
const budgets = [];
function budget(what, shown, ok) {
  budgets.push({ what, shown, ok });
}

function serve(folder) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    const file = path.join(folder, path.basename(name));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Records what the page asks of the canvas, the timers and WebAudio.
function instrument() {
  const probe = { presents: [], yields: 0, contexts: [], tones: [], keys: [] };
  window.__probe = probe;
  // Whether the page cancelled the browser's own use of each key, once every listener ran.
  window.addEventListener('keydown', (e) => setTimeout(() => probe.keys.push([e.key, e.defaultPrevented])));
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    probe.presents.push(performance.now());
    return put.apply(this, a);
  };
  const timeout = window.setTimeout;
  window.setTimeout = function (...a) {
    probe.yields++;
    return timeout.apply(this, a);
  };
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio {
    constructor(...a) {
      super(...a);
      probe.contexts.push({ at: performance.now(), context: this });
    }
    createOscillator() {
      const oscillator = super.createOscillator();
      const tone = { type: null, hz: null, start: null, stop: null, ramps: [] };
      probe.tones.push(tone);
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      oscillator.start = (t) => {
        tone.type = oscillator.type;
        tone.hz = oscillator.frequency.value;
        tone.start = t;
        start(t);
      };
      oscillator.stop = (t) => {
        if (tone.stop === null) tone.stop = t;
        stop(t);
      };
      return oscillator;
    }
    createGain() {
      const gain = super.createGain();
      const tone = probe.tones[probe.tones.length - 1];
      const ramp = gain.gain.linearRampToValueAtTime.bind(gain.gain);
      gain.gain.linearRampToValueAtTime = (v, t) => {
        tone.ramps.push([v, t]);
        return ramp(v, t);
      };
      return gain;
    }
  };
}

async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Pixels of the canvas (RGBA) unlike the reference (RGB).
function mismatches(rgba, rgb) {
  let count = 0;
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3)
    if (rgba[i] !== rgb[j] || rgba[i + 1] !== rgb[j + 1] || rgba[i + 2] !== rgb[j + 2]) count++;
  return count;
}

function pixel(rgba, x, y) {
  const i = (y * 640 + x) * 4;
  return [rgba[i], rgba[i + 1], rgba[i + 2]];
}

// The race clock at row 2, column 50: ten 8x16 cells, each read as the glyph whose set bits
// are one colour and clear bits another.
function readClock(rgba, glyphs) {
  let text = '';
  for (let cell = 0; cell < 10; ++cell) {
    const x0 = 392 + cell * 8;
    const found = Object.entries(glyphs).find(([, rows]) => {
      const colours = [null, null];
      for (let y = 0; y < 16; ++y)
        for (let x = 0; x < 8; ++x) {
          const on = (rows[y] >> (7 - x)) & 1;
          const c = pixel(rgba, x0 + x, 16 + y).join();
          if (colours[on] === null) colours[on] = c;
          else if (colours[on] !== c) return false;
        }
      return colours[0] !== colours[1];
    });
    text += found ? found[0] : '?';
  }
  const m = /^ *(\d+): *(\d+\.\d\d) $/.exec(text);
  return { text, seconds: m ? Number(m[1]) * 60 + Number(m[2]) : NaN };
}

async function clockReading(page, glyphs) {
  const rgba = await canvasPixels(page);
  const at = await page.evaluate(() => performance.now());
  return { ...readClock(rgba, glyphs), at };
}

// CPU seconds of a process and all its descendants.
function treeCpuSeconds(root) {
  const children = new Map();
  const cpu = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    cpu.set(Number(pid), (Number(fields[11]) + Number(fields[12])) / 100);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(pid));
  }
  let total = 0;
  const pending = [root];
  while (pending.length) {
    const pid = pending.pop();
    total += cpu.get(pid) || 0;
    pending.push(...(children.get(pid) || []));
  }
  return total;
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await sleep(60);
  }
}

async function waitFor(condition, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) if (await condition()) return true;
  return false;
}

async function shot(page, name) {
  if (args.shots) await page.screenshot({ path: path.join(args.shots, `${name}.png`) });
}

// Seven races kept by earlier visits, one line damaged, and the best five the page shows.
const keptRecords = [
  'time\tdate\tspeed\thits',
  '1:30.00\t2026-12-01 10:00:00\t5\t2',
  '0:58.20\t2026-12-02 11:00:00\t9\t0',
  '0:4x.00\t2026-12-03 12:00:00\t9\t0',
  '1:02.50\t2026-12-04 13:00:00\t8\t1',
  '0:58.20\t2026-12-05 14:00:00\t10\t4',
  '2:10.00\t2026-12-06 15:00:00\t3\t3',
  '1:15.75\t2026-12-07 16:00:00\t7\t2',
].join('\n') + '\n';
const bestFive = [
  'rank       time  date                 speed  hits',
  '   1    0:58.20  2026-12-02 11:00:00      9     0',
  '   1    0:58.20  2026-12-05 14:00:00     10     4',
  '   3    1:02.50  2026-12-04 13:00:00      8     1',
  '   4    1:15.75  2026-12-07 16:00:00      7     2',
  '   5    1:30.00  2026-12-01 10:00:00      5     2',
].join('\n') + '\n';

async function main() {
  execFileSync(args.reference, ['screens', String(startTime), args.work]);
  const title = fs.readFileSync(path.join(args.work, 'title.rgb'));
  const instructions = fs.readFileSync(path.join(args.work, 'instructions.rgb'));
  const glyphs = JSON.parse(execFileSync(args.reference, ['glyphs'], { encoding: 'utf8' }));

  const server = await serve(args.site);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--window-size=1400,1100'],
    defaultViewport: { width: 1400, height: 1100 },
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    const warnings = [];
    page.on('console', (m) => ['warn', 'warning'].includes(m.type()) && warnings.push(m.text()));
    await page.evaluateOnNewDocument(instrument);
    await page.evaluateOnNewDocument((text) => localStorage.setItem('roadrumbler.records', text), keptRecords);
    await page.goto(`http://127.0.0.1:${server.address().port}/?time=${startTime}`, { waitUntil: 'load' });

    // The title, pixel for pixel as the headless host draws it for the same clock reading.
    check(await waitFor(() => page.evaluate(() => __probe.presents.length > 0), 3000), 'a first frame');
    const firstFrame = await page.evaluate(() => __probe.presents[0]);
    await sleep(1000);
    check(mismatches(await canvasPixels(page), title) === 0, 'the title screen as the headless host draws it');
    const layout = await page.evaluate(() => ({
      title: document.title,
      width: document.getElementById('screen').getBoundingClientRect().width,
      scroll: document.documentElement.scrollHeight <= innerHeight,
    }));
    check(layout.title === 'ROADRUMBLER' && layout.width === 1280 && layout.scroll,
      `page title, picture at twice its size in 1400x1100, no scrolling (${JSON.stringify(layout)})`);
    await shot(page, 'title');

    // The records kept in the page: the best five under the picture, the damaged line told.
    const shownRecords = await page.evaluate(() => {
      const records = document.getElementById('records');
      return records.hidden ? null : records.textContent;
    });
    check(shownRecords === bestFive, `the best five kept races under the picture ${JSON.stringify(shownRecords)}`);
    check(JSON.stringify(warnings) === JSON.stringify(['roadrumbler: local storage: records line 4: damaged record skipped']),
      `one console line for the damaged record ${JSON.stringify(warnings)}`);

    // The idle title: passes a second, and the browser's CPU.
    const pid = browser.process().pid;
    const before = await page.evaluate(() => [__probe.yields, performance.now()]);
    const cpuBefore = treeCpuSeconds(pid);
    const wallBefore = Date.now();
    await sleep(8000);
    const cpu = (treeCpuSeconds(pid) - cpuBefore) / ((Date.now() - wallBefore) / 1000);
    const after = await page.evaluate(() => [__probe.yields, performance.now()]);
    const titleFps = ((after[0] - before[0]) * 1000) / (after[1] - before[1]);
    check(await page.evaluate(() => __probe.contexts.length === 0), 'no audio before the first key');
    check(Math.abs(titleFps - 60) < 3, `the idle title polls at 60 passes a second (${titleFps.toFixed(1)})`);

    // Down, Enter: the instructions; the first key started the audio.
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await sleep(1000);
    check(mismatches(await canvasPixels(page), instructions) === 0, 'Down, Enter: the instructions page');
    check(await page.evaluate(() => __probe.contexts.length === 1 && __probe.contexts[0].context.state === 'running'),
      'the first key started the audio');
    await shot(page, 'instructions');
    await press(page, ' ');
    await sleep(500);
    let picture = await canvasPixels(page);
    check(pixel(picture, 300, 230).join() === '0,0,0' && pixel(picture, 257, 245).join() === '85,255,255',
      'a key returns to the title, PLAY highlighted');
    const keys = await page.evaluate(() => __probe.keys);
    check(JSON.stringify(keys) === JSON.stringify([['ArrowDown', true], ['Enter', true], [' ', true]]),
      `the game's keys do not scroll the page ${JSON.stringify(keys)}`);

    // Alt+Enter: fullscreen, and no Enter for the game (which would start a race).
    await page.keyboard.down('Alt');
    await press(page, 'Enter');
    await page.keyboard.up('Alt');
    await sleep(300);
    const fullscreen = await page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.down('Alt');
    await press(page, 'Enter');
    await page.keyboard.up('Alt');
    await sleep(300);
    picture = await canvasPixels(page);
    check(fullscreen && (await page.evaluate(() => document.fullscreenElement === null)) &&
      pixel(picture, 257, 245).join() === '85,255,255', 'Alt+Enter toggles fullscreen and never reaches the game');

    // PLAY: the race, its clock on real time, a pass a frame.
    await press(page, 'Enter');
    await sleep(300);
    picture = await canvasPixels(page);
    check(pixel(picture, 5, 5).join() === '170,170,170', 'PLAY starts a race (the dashboard)');
    const first = await clockReading(page, glyphs);
    const presentsBefore = await page.evaluate(() => [__probe.presents.length, performance.now()]);
    await sleep(3000);
    const presentsAfter = await page.evaluate(() => [__probe.presents.length, performance.now()]);
    const raceFps = ((presentsAfter[0] - presentsBefore[0]) * 1000) / (presentsAfter[1] - presentsBefore[1]);
    check(Math.abs(raceFps - 60) < 3, `the bricks slide at 60 passes a second (${raceFps.toFixed(1)} frames)`);
    const second = await clockReading(page, glyphs);
    const wall = (second.at - first.at) / 1000;
    check(Math.abs(second.seconds - first.seconds - wall) < 0.12,
      `the race clock runs at real time ("${first.text}" then "${second.text}" ${wall.toFixed(2)} s later)`);
    await shot(page, 'race');

    // Hidden for two seconds: the game's time stands still.
    await page.evaluate(() => Object.defineProperty(document, 'hidden', { configurable: true, get: () => true }));
    await sleep(2000);
    await page.evaluate(() => delete document.hidden);
    await sleep(500);
    const third = await clockReading(page, glyphs);
    const visible = (third.at - second.at) / 1000 - 2;
    check(Math.abs(third.seconds - second.seconds - visible) < 0.25,
      `hidden for 2 s, the race clock stood still ("${second.text}" then "${third.text}")`);

    // Full speed, then the car waits in its lane: five hits of a 100 Hz tone lose the race.
    await press(page, 'ArrowUp', 21);
    const lost = await waitFor(async () => pixel(await canvasPixels(page), 320, 240).join() === '121,0,0', 30000);
    check(lost, 'five bricks hit the car: the lose screen');
    await shot(page, 'lost');
    const tones = await page.evaluate(() => __probe.tones);
    const tone = tones[0] || { ramps: [] };
    const length = tone.stop - tone.start;
    const [up, down] = tone.ramps;
    check(tones.length === 5 && tone.type === 'square' && Math.abs(tone.hz - 100) < 0.01 &&
      Math.abs(length - 0.566) < 0.002 && up[0] === 0.3 && Math.abs(up[1] - tone.start - 0.001) < 1e-6 &&
      down[0] === 0 && down[1] === tone.stop,
      `${tones.length} hits: the first a square wave at ${Number(tone.hz).toFixed(3)} Hz for ${length.toFixed(4)} s, 1 ms ramps to 0.3`);
    check(tones.every((t) => t.hz === tone.hz && Math.abs(t.stop - t.start - length) < 1e-9),
      'every hit the same tone');

    // The lose screen takes a key after four seconds; then Up, Enter on the title: EXIT.
    await sleep(4500);
    await press(page, ' ');
    await sleep(500);
    await press(page, 'ArrowUp');
    await press(page, 'Enter');
    const ended = await waitFor(() => page.evaluate(() => !document.getElementById('end').hidden), 3000);
    const endLine = await page.evaluate(() => document.getElementById('end').textContent);
    check(ended && endLine === 'ROADRUMBLER has ended', `Up, Enter: "${endLine}"`);
    await shot(page, 'ended');
    check(errors.length === 0, `no errors on the page ${JSON.stringify(errors)}`);
    check(await page.evaluate((text) => localStorage.getItem('roadrumbler.records') === text, keptRecords),
      'the records kept as they were, no race won');

    // Without local storage the game plays all the same, and shows no records.
    const closed = await browser.newPage();
    const closedErrors = [];
    closed.on('pageerror', (e) => closedErrors.push(String(e)));
    closed.on('console', (m) => m.type() === 'error' && closedErrors.push(m.text()));
    await closed.evaluateOnNewDocument(instrument);
    await closed.evaluateOnNewDocument(() =>
      Object.defineProperty(window, 'localStorage', {
        get: () => {
          throw new DOMException('storage is turned off', 'SecurityError');
        },
      }));
    await closed.goto(`http://127.0.0.1:${server.address().port}/?time=${startTime}`, { waitUntil: 'load' });
    check(await waitFor(() => closed.evaluate(() => __probe.presents.length > 0), 3000) &&
      (await closed.evaluate(() => document.getElementById('records').hidden)) && closedErrors.length === 0,
      `without local storage: the title, no records, no errors ${JSON.stringify(closedErrors)}`);
    await closed.close();

    const gzip = Number(args['site-gzip']);
    const ratio = Number(args['wasm-us']) / Number(args['native-us']);
    budget('site, wasm + js, gzip -9', `${(gzip / 1024).toFixed(1)} KB (<= 100 KB)`, gzip <= 100 * 1024);
    budget('first frame after navigation', `${firstFrame.toFixed(0)} ms (<= 300 ms)`, firstFrame <= 300);
    budget('passes a second, idle title', `${titleFps.toFixed(1)} (60 +/- 1)`, Math.abs(titleFps - 60) <= 1);
    budget('frames a second, race', `${raceFps.toFixed(1)} (60 +/- 1)`, Math.abs(raceFps - 60) <= 1);
    budget('browser CPU, idle title', `${(cpu * 100).toFixed(1)} % of a core (<= 5 %)`, cpu <= 0.05);
    budget('title drawn, wasm / native',
      `${ratio.toFixed(2)} (${args['wasm-us']} us / ${args['native-us']} us; <= 4)`, ratio <= 4);
  } finally {
    await browser.close();
    server.close();
  }
  console.log('\nbudget                          measured');
  for (const b of budgets) console.log(`${b.what.padEnd(32)}${b.shown}${b.ok ? '' : '  MISSED'}`);
  if (failures) {
    console.log(`\n${failures} failed`);
    process.exit(1);
  }
  console.log('\nPASS');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
