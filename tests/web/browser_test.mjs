// Plays the browser edition in the system's headless Chromium on a site served on 127.0.0.1,
// checks what a player sees and hears, at the screen sizes people have and by touch, and
// prints the budgets measured on the way beside reference pages measured in the same run.
// With --shots DIR it keeps a screenshot of the page at each step and each size there.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { raceCostAtSizes, recordUploads } from './picture_cost.mjs';
import {
  blockStorage,
  check,
  cpuOver,
  fresh,
  keepShots,
  launch,
  referencePages,
  run,
  screenPixel,
  serve,
  shot,
  sleep,
  startPilot,
  stopPilot,
  storeRecords,
  titleMenu,
  waitFor,
} from './support.mjs';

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
// Budgets are reported, not checked: the machine's load moves them.
const budgets = [];
function budget(what, shown, ok) {
  budgets.push({ what, shown, ok });
}

// Records what the page asks of the canvas, the timers and WebAudio.
function instrument() {
  const probe = { presents: [], yields: 0, contexts: [], tones: [], keys: [] };
  window.__probe = probe;
  // Whether the page cancelled the browser's own use of each key, once every listener ran.
  window.addEventListener('keydown', (e) =>
    setTimeout(() => probe.keys.push([e.key, e.defaultPrevented]))
  );
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    // A frame's bands of changed rows come in one go: one present.
    const now = performance.now();
    if (this.canvas.id === 'screen' && !(now - probe.presents[probe.presents.length - 1] < 4))
      probe.presents.push(now);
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
      // Whether it ever ran: it rests, suspended, while no tone sounds.
      const entry = { at: performance.now(), context: this, ran: this.state === 'running' };
      this.addEventListener('statechange', () => {
        if (this.state === 'running') entry.ran = true;
      });
      probe.contexts.push(entry);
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

// The game's 640x480 picture, copied off canvas#screen as any page or tool would.
async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const copy = document.createElement('canvas');
    copy.width = 640;
    copy.height = 480;
    const context = copy.getContext('2d');
    context.drawImage(document.getElementById('screen'), 0, 0);
    const data = context.getImageData(0, 0, 640, 480).data;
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

// The race: the lane of the car (its red body at the middle of its block), and the speed the
// SPEED bar shows (ten pixels of blue a step from x = 74).
function carLane(rgba) {
  for (let lane = 0; lane < 10; ++lane)
    if (pixel(rgba, lane * 64 + 32, 321).join() === '170,0,0') return lane;
  return -1;
}
// Steers the car into a lane no brick of the falling row reaches, its column clear from the
// dashboard down to the car, and says which. At the start speed about two rows in five have a
// brick in the car's lane, and five hits lose the race: the pauses below run where none comes.
async function steerClear(page) {
  for (let tries = 0; tries < 20; ++tries) {
    const rgba = await canvasPixels(page);
    const lane = carLane(rgba);
    const field = pixel(rgba, 8, 470).join();
    const open = (l, top) => {
      for (let y = top; y < 300; ++y)
        if (pixel(rgba, 64 * l + 32, y).join() !== field) return false;
      return true;
    };
    if (lane >= 0 && open(lane, 51)) return lane;
    // The nearest clear lane whose way there has no brick at the car's top edge.
    const reachable = (l) => {
      if (l < 0 || l > 9 || !open(l, 51)) return false;
      for (let k = lane + Math.sign(l - lane); k !== l; k += Math.sign(l - lane))
        if (!open(k, 299)) return false;
      return true;
    };
    const nearest = [1, 2, 3, 4, 5, 6, 7, 8, 9].flatMap((d) => [lane - d, lane + d]);
    const target = lane < 0 ? undefined : nearest.find(reachable);
    if (target === undefined) {
      await sleep(100);
      continue;
    }
    await press(page, target < lane ? 'ArrowLeft' : 'ArrowRight', Math.abs(target - lane));
    await waitFor(async () => carLane(await canvasPixels(page)) === target, 1000);
  }
  return -1;
}
function speedShown(rgba) {
  let speed = 0;
  while (speed < 10 && pixel(rgba, 74 + 10 * speed + 5, 22).join() === '0,0,170') ++speed;
  return speed;
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await sleep(60);
  }
}

async function chord(page, modifier, key) {
  await page.keyboard.down(modifier);
  await press(page, key);
  await page.keyboard.up(modifier);
  await sleep(100);
}

// What the page shows: the picture's rectangle in CSS and device pixels, its room, the
// buttons in sight, and whether it shows the game paused.
async function shown(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height };
    };
    const picture = document.getElementById('picture');
    const buttons = Array.from(document.querySelectorAll('button, summary, label'))
      .filter((b) => b.checkVisibility({ visibilityProperty: true }))
      .map((b) => ({ name: b.textContent.trim(), ...box(b) }));
    return {
      ratio: devicePixelRatio,
      viewport: { w: innerWidth, h: innerHeight },
      picture: box(picture),
      backing: { w: picture.width, h: picture.height },
      stage: box(document.getElementById('stage')),
      buttons,
      paused: document.body.classList.contains('paused'),
      scrolls: document.documentElement.scrollHeight > innerHeight,
    };
  });
}

// The shown picture's pixel at the game's (x, y), read off canvas#picture.
async function shownPixel(page, x, y) {
  return page.evaluate(
    (x, y) => {
      const picture = document.getElementById('picture');
      const data = picture
        .getContext('2d')
        .getImageData(
          Math.floor(((x + 0.5) * picture.width) / 640),
          Math.floor(((y + 0.5) * picture.height) / 480),
          1,
          1
        ).data;
      return [data[0], data[1], data[2]].join();
    },
    x,
    y
  );
}

// The page's own buttons by name, as a player or a screen reader finds them.
async function button(page, name) {
  const handles = await page.$$('button');
  for (const handle of handles) {
    const visible = await handle.evaluate((b) => b.checkVisibility({ visibilityProperty: true }));
    if (visible && (await handle.evaluate((b) => b.textContent.trim())) === name) return handle;
  }
  throw new Error(`no button ${name}`);
}

// A synthetic key press on the window: whether the page cancelled the browser's use of it.
function browserKeyPrevented(page, init) {
  return page.evaluate((init) => {
    const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
    window.dispatchEvent(event);
    window.dispatchEvent(new KeyboardEvent('keyup', { ...init, bubbles: true }));
    return event.defaultPrevented;
  }, init);
}

// Seven races kept by earlier visits, one line damaged, and the best five the page shows.
const keptRecords =
  [
    'time\tdate\tspeed\thits',
    '1:30.00\t2026-12-01 10:00:00\t5\t2',
    '0:58.20\t2026-12-02 11:00:00\t9\t0',
    '0:4x.00\t2026-12-03 12:00:00\t9\t0',
    '1:02.50\t2026-12-04 13:00:00\t8\t1',
    '0:58.20\t2026-12-05 14:00:00\t10\t4',
    '2:10.00\t2026-12-06 15:00:00\t3\t3',
    '1:15.75\t2026-12-07 16:00:00\t7\t2',
  ].join('\n') + '\n';
const bestFive =
  [
    'rank       time  date                 speed  hits',
    '   1    0:58.20  2026-12-02 11:00:00      9     0',
    '   1    0:58.20  2026-12-05 14:00:00     10     4',
    '   3    1:02.50  2026-12-04 13:00:00      8     1',
    '   4    1:15.75  2026-12-07 16:00:00      7     2',
    '   5    1:30.00  2026-12-01 10:00:00      5     2',
  ].join('\n') + '\n';

let browser, gameUrl, referenceUrl;

// A page of the game in a profile of its own (no records, worker or settings left by another
// case), instrumented, at the given size; with `records` kept beforehand, or with `storage`
// false in a browser that keeps nothing for the page; in the test's browser unless `within`
// another.
async function openGame({
  width = 1400,
  height = 1100,
  ratio = 1,
  touch = false,
  records = null,
  storage = true,
  search = '',
  within = browser,
} = {}) {
  const kept = records === null ? [] : [[storeRecords, records]];
  const { page, log, close } = await fresh(within, {
    viewport: { width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch },
    scripts: [[instrument], ...(storage ? kept : [[blockStorage]])],
  });
  await page.goto(`${gameUrl}?time=${startTime}${search}`, { waitUntil: 'load' });
  const started = await waitFor(() => page.evaluate(() => __probe.presents.length > 0), 3000);
  return { page, log, started, close };
}

// The title, the keys and the host's keys, pause, a race to the lose screen and EXIT, in a
// desktop browser's window.
async function playOnTheDesktop(title, instructions, glyphs) {
  const { page, log, started, close } = await openGame({ records: keptRecords });
  check(started, 'a first frame');
  const firstFrame = await page.evaluate(() => __probe.presents[0]);
  await sleep(1000);
  check(
    mismatches(await canvasPixels(page), title) === 0,
    'the title screen as the headless host draws it, copied off canvas#screen'
  );
  const layout = await shown(page);
  check(
    (await page.title()) === 'ROADRUMBLER' &&
      layout.picture.w === 1400 &&
      layout.picture.h === 1050 &&
      !layout.scrolls,
    `page title, the picture 1400x1050 in a 1400x1100 page, no scrolling (${JSON.stringify(layout.picture)})`
  );
  await shot(page, 'title');

  // The records kept in the page: the best five, folded away under their name, the damaged line told.
  const records = await page.evaluate(() => {
    const records = document.getElementById('records');
    return {
      text: records.hidden ? null : records.textContent,
      open: document.getElementById('records-box').open,
    };
  });
  check(
    records.text === bestFive && !records.open,
    `the best five kept races, folded away ${JSON.stringify(records)}`
  );
  check(
    await page.evaluate(() => __probe.contexts.length === 0),
    'no audio before the first key or click'
  );
  await (await page.$('#records-box summary')).click();
  await sleep(200);
  const opened = await shown(page);
  check(
    JSON.stringify(opened.picture) === JSON.stringify(layout.picture),
    'the records opened over the picture leave it as it was'
  );
  await shot(page, 'records');
  await (await page.$('#records-box summary')).click();
  check(
    JSON.stringify(log.warnings) ===
      JSON.stringify(['roadrumbler: local storage: records line 4: damaged record skipped']),
    `one console line for the damaged record ${JSON.stringify(log.warnings)}`
  );

  // Down, Enter: the instructions; the first key started the audio. Alt+M mutes and never
  // reaches the game (an M would end the instructions).
  await press(page, 'ArrowDown');
  await press(page, 'Enter');
  await sleep(1000);
  check(
    mismatches(await canvasPixels(page), instructions) === 0,
    'Down, Enter: the instructions page'
  );
  check(
    await page.evaluate(() => __probe.contexts.length === 1 && __probe.contexts[0].ran),
    'the first key started the audio'
  );
  await shot(page, 'instructions');
  const muteState = () =>
    page.evaluate(() =>
      Array.from(document.querySelectorAll('.mute'))
        .map((b) => b.getAttribute('aria-pressed'))
        .join()
    );
  await chord(page, 'Alt', 'm');
  const mutedByKey = await muteState();
  await sleep(300);
  check(
    mutedByKey === 'true,true' && mismatches(await canvasPixels(page), instructions) === 0,
    `Alt+M mutes (${mutedByKey}) and leaves the instructions up`
  );
  await (await button(page, 'Mute')).click();
  await sleep(200);
  check(
    (await muteState()) === 'false,false' &&
      mismatches(await canvasPixels(page), instructions) === 0,
    'the Mute button sounds again and leaves the instructions up'
  );
  await press(page, ' ');
  await sleep(500);
  let picture = await canvasPixels(page);
  check(
    pixel(picture, 300, 230).join() === '0,0,0' && pixel(picture, 257, 245).join() === '85,255,255',
    'a key returns to the title, PLAY highlighted'
  );
  const keys = await page.evaluate(() =>
    __probe.keys.filter(([key]) => key !== 'Alt' && key !== 'm')
  );
  check(
    JSON.stringify(keys) ===
      JSON.stringify([
        ['ArrowDown', true],
        ['Enter', true],
        [' ', true],
      ]),
    `the game's keys do not scroll the page ${JSON.stringify(keys)}`
  );

  // The browser's keys keep their meaning; the game's and the host's do not.
  const keyCases = [
    [{ key: 'F5', code: 'F5' }, false],
    [{ key: 'Tab', code: 'Tab' }, false],
    [{ key: 'F12', code: 'F12' }, false],
    [{ key: 'ArrowLeft', code: 'ArrowLeft', altKey: true }, false],
    [{ key: 'ArrowRight', code: 'ArrowRight', altKey: true }, false],
    [{ key: 'Home', code: 'Home', altKey: true }, false],
    [{ key: 'F1', code: 'F1' }, false],
    [{ key: 'r', code: 'KeyR', ctrlKey: true }, false],
    [{ key: 'ArrowRight', code: 'ArrowRight' }, true],
    [{ key: 'Escape', code: 'Escape' }, true],
    [{ key: 'F11', code: 'F11' }, true], // fullscreen, and back
    [{ key: 'F11', code: 'F11' }, true],
  ];
  const keyResults = [];
  for (const [init, expected] of keyCases)
    keyResults.push([init, await browserKeyPrevented(page, init), expected]);
  const wrong = keyResults.filter(([, got, expected]) => got !== expected);
  check(
    wrong.length === 0,
    `only the game's and the host's keys are kept from the browser ${JSON.stringify(wrong)}`
  );
  await sleep(300);

  // Alt+Enter: fullscreen, and no Enter for the game (which would start a race).
  await chord(page, 'Alt', 'Enter');
  await sleep(300);
  const fullscreen = await shown(page);
  const inFullscreen = await page.evaluate(() => document.fullscreenElement !== null);
  await chord(page, 'Alt', 'Enter');
  await sleep(300);
  picture = await canvasPixels(page);
  check(
    inFullscreen &&
      (await page.evaluate(() => document.fullscreenElement === null)) &&
      pixel(picture, 257, 245).join() === '85,255,255',
    'Alt+Enter toggles fullscreen and never reaches the game'
  );
  check(
    fullscreen.picture.h === fullscreen.viewport.h ||
      fullscreen.picture.w === fullscreen.viewport.w,
    `in fullscreen the picture takes the whole screen (${JSON.stringify(fullscreen.picture)} in ${JSON.stringify(fullscreen.viewport)})`
  );

  // PLAY: the race, its clock on real time, a pass a frame.
  await press(page, 'Enter');
  await sleep(300);
  picture = await canvasPixels(page);
  check(pixel(picture, 5, 5).join() === '170,170,170', 'PLAY starts a race (the dashboard)');
  const first = await clockReading(page, glyphs);
  const presentsBefore = await page.evaluate(() => [__probe.presents.length, performance.now()]);
  await sleep(3000);
  const presentsAfter = await page.evaluate(() => [__probe.presents.length, performance.now()]);
  const raceFps =
    ((presentsAfter[0] - presentsBefore[0]) * 1000) / (presentsAfter[1] - presentsBefore[1]);
  check(
    Math.abs(raceFps - 60) < 3,
    `the bricks slide at 60 passes a second (${raceFps.toFixed(1)} frames)`
  );
  const second = await clockReading(page, glyphs);
  const wall = (second.at - first.at) / 1000;
  check(
    Math.abs(second.seconds - first.seconds - wall) < 0.12,
    `the race clock runs at real time ("${first.text}" then "${second.text}" ${wall.toFixed(2)} s later)`
  );
  await shot(page, 'race');

  // Each way to pause, and each way to go on: time stands still meanwhile, the picture shows
  // dimmed with PAUSED, canvas#screen keeps the game's picture, and the key that goes on
  // never reaches the game (Right would move the car).
  const pauses = [
    {
      name: 'the Pause key, then a key',
      pause: () => press(page, 'Pause'),
      resume: () => press(page, 'ArrowRight'),
    },
    {
      name: 'Alt+P, then Alt+P',
      pause: () => chord(page, 'Alt', 'p'),
      resume: () => chord(page, 'Alt', 'p'),
    },
    {
      name: 'the Pause button, then the Pause button',
      pause: async () => (await button(page, 'Pause')).click(),
      resume: async () => (await button(page, 'Pause')).click(),
    },
    {
      name: 'a lost focus, then a click on the picture',
      pause: () => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
      resume: () => page.mouse.click(700, 500),
    },
    {
      name: 'a hidden page, shown again, then a key',
      hidden: true,
      pause: () =>
        page.evaluate(() => {
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
          document.dispatchEvent(new Event('visibilitychange'));
        }),
      resume: async () => {
        await page.evaluate(() => {
          delete document.hidden;
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await sleep(300);
        await press(page, 'ArrowRight');
      },
    },
  ];
  for (const c of pauses) {
    const lane = await steerClear(page);
    await c.pause();
    await sleep(200);
    const before = await clockReading(page, glyphs);
    const state = await shown(page);
    const label = await shownPixel(page, 276, 236); // the P of PAUSED's stem
    const field = await shownPixel(page, 20, 460); // the green field, dimmed
    await sleep(1500);
    const during = await clockReading(page, glyphs);
    if (c.hidden) await shot(page, 'paused');
    await c.resume();
    await sleep(400);
    const after = await clockReading(page, glyphs);
    const afterState = await shown(page);
    const afterLane = carLane(await canvasPixels(page));
    const still = before.seconds === during.seconds;
    const goesOn = after.seconds > during.seconds && !afterState.paused;
    check(
      state.paused &&
        still &&
        label === '255,255,255' &&
        field === '0,65,0' &&
        goesOn &&
        afterLane === lane,
      `${c.name}: paused (${state.paused}, PAUSED ${label}, the field ${field}), the clock still ` +
        `("${before.text}", "${during.text}"), then on ("${after.text}"), the car in lane ${lane} then ${afterLane}`
    );
  }

  // Full speed, then the car waits in its lane: five hits of a 100 Hz tone lose the race.
  // The presses start from a clear lane and are all taken (the bar at 10) before the race
  // can end: one left in the keyboard buffer would reach the menu after the lose screen, and
  // an Up there takes the highlight off PLAY.
  await steerClear(page);
  await press(page, 'ArrowUp', 21);
  const full = await waitFor(async () => speedShown(await canvasPixels(page)) === 10, 3000);
  const lost = await waitFor(
    async () => pixel(await canvasPixels(page), 320, 240).join() === '121,0,0',
    30000
  );
  check(full && lost, `full speed (${full}), then five bricks hit the car: the lose screen`);
  await shot(page, 'lost');
  const tones = await page.evaluate(() => __probe.tones);
  const tone = tones[0] || { ramps: [] };
  const length = tone.stop - tone.start;
  const [up, down] = tone.ramps;
  check(
    tones.length === 5 &&
      tone.type === 'square' &&
      Math.abs(tone.hz - 100) < 0.01 &&
      Math.abs(length - 0.566) < 0.002 &&
      up[0] === 0.3 &&
      Math.abs(up[1] - tone.start - 0.001) < 1e-6 &&
      down[0] === 0 &&
      down[1] === tone.stop,
    `${tones.length} hits: the first a square wave at ${Number(tone.hz).toFixed(3)} Hz for ${length.toFixed(4)} s, 1 ms ramps to 0.3`
  );
  check(
    tones.every((t) => t.hz === tone.hz && Math.abs(t.stop - t.start - length) < 1e-9),
    'every hit the same tone'
  );

  // The lose screen takes a key once its hit has sounded and its four seconds have passed,
  // later on a busy machine: a key each half second until the title is back, and not paused
  // (a key goes on from a pause without reaching the game). Then Up, Enter on the title: EXIT,
  // the picture gone, and Play again. Each step is waited for, and told when it did not come.
  await sleep(4000);
  const highlighted = async (line) =>
    pixel(await canvasPixels(page), 257, 229 + 16 * line).join() === '85,255,255';
  let state = null;
  const titleBack = await waitFor(async () => {
    await press(page, ' ');
    await sleep(400);
    state = await shown(page);
    return (await highlighted(1)) && !state.paused;
  }, 20000);
  await press(page, 'ArrowUp');
  const onExit = await waitFor(() => highlighted(4), 3000);
  check(
    titleBack && onExit,
    `a key after the lose screen: the title (${titleBack}, paused ${state && state.paused}), ` +
      `then Up: EXIT highlighted (${onExit})`
  );
  await press(page, 'Enter');
  const ended = await waitFor(
    () => page.evaluate(() => !document.getElementById('ended').hidden),
    3000
  );
  const end = await page.evaluate(() => {
    const hidden = (id) => getComputedStyle(document.getElementById(id)).visibility === 'hidden';
    return {
      line: document.getElementById('end').textContent,
      picture: hidden('stage'),
      controls: hidden('controls'),
      focus: document.activeElement.textContent,
    };
  });
  check(
    ended &&
      end.line === 'ROADRUMBLER has ended' &&
      end.picture &&
      end.controls &&
      end.focus === 'Play again',
    `Up, Enter: "${end.line}", the picture and the controls gone, Play again at hand (${JSON.stringify(end)})`
  );
  await shot(page, 'ended');
  check(log.errors.length === 0, `no errors on the page ${JSON.stringify(log.errors)}`);
  check(
    await page.evaluate(
      (text) => localStorage.getItem('roadrumbler.records') === text,
      keptRecords
    ),
    'the records kept as they were, no race won'
  );
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), press(page, 'Enter')]);
  const again = await waitFor(() => page.evaluate(() => __probe.presents.length > 0), 3000);
  await sleep(1000);
  check(
    again &&
      mismatches(await canvasPixels(page), title) === 0 &&
      (await page.evaluate(() => document.getElementById('ended').hidden)),
    'Play again: the page reloaded, the title again'
  );
  await close();
  return { firstFrame, raceFps };
}

// The picture at the sizes people have, with none and with five records: inside the
// viewport, 4:3, the largest its room allows, in as many device pixels as it covers, never
// under a button, and the same with the records.
async function pictureSizes() {
  const sizes = [
    { name: 'phone-portrait', width: 390, height: 844, ratio: 3, touch: true, least: { w: 389 } },
    { name: 'phone-narrow', width: 320, height: 568, ratio: 2, touch: true, least: { w: 319 } },
    { name: 'phone-landscape', width: 844, height: 390, ratio: 3, touch: true, least: { h: 340 } },
    { name: 'smallest', width: 320, height: 240, ratio: 1, touch: false, least: { h: 200 } },
    { name: 'laptop', width: 1366, height: 768, ratio: 1, touch: false, least: { h: 728 } },
    { name: 'desktop', width: 1920, height: 970, ratio: 1, touch: false, least: { h: 930 } },
    { name: 'laptop-125', width: 1366, height: 768, ratio: 1.25, touch: false, least: { h: 728 } },
  ];
  const fiveRecords = keptRecords.split('\n').slice(0, 6).join('\n') + '\n';
  for (const size of sizes) {
    const seen = [];
    for (const records of [null, fiveRecords]) {
      const { page, log, started, close } = await openGame({ ...size, records });
      await sleep(800);
      const s = await shown(page);
      const p = s.picture;
      const device = { w: Math.round(p.w * s.ratio), h: Math.round(p.h * s.ratio) };
      const inside =
        p.x >= 0 &&
        p.y >= 0 &&
        p.x + p.w <= s.viewport.w + 0.01 &&
        p.y + p.h <= s.viewport.h + 0.01;
      const fourByThree = Math.abs(device.w * 3 - device.h * 4) <= 4;
      // The largest: it meets its room's edges on one side or the other.
      const largest = Math.abs(p.w - s.stage.w) <= 1 || Math.abs(p.h - s.stage.h) <= 1;
      const least =
        (!size.least.w || p.w >= size.least.w) && (!size.least.h || p.h >= size.least.h);
      const exact = Math.abs(s.backing.w - device.w) <= 1 && Math.abs(s.backing.h - device.h) <= 1;
      const overlap = (a, b) =>
        a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      const covered = s.buttons.filter((b) => overlap(b, p)).map((b) => b.name);
      const inSight = s.buttons
        .filter(
          (b) =>
            b.x < 0 || b.y < 0 || b.x + b.w > s.viewport.w + 0.5 || b.y + b.h > s.viewport.h + 0.5
        )
        .map((b) => b.name);
      const names = s.buttons.map((b) => b.name);
      const pad = ['Left', 'Right', 'Up', 'Down', 'Enter', 'Esc', 'Pause', 'Mute'];
      const padOk = size.touch
        ? pad.every((n) => names.filter((m) => m === n).length === 1) &&
          s.buttons.filter((b) => pad.includes(b.name)).every((b) => b.w >= 48 && b.h >= 48)
        : !names.includes('Left');
      // Touch: below the picture in portrait, at its sides in landscape.
      const padButtons = s.buttons.filter((b) => ['Left', 'Enter'].includes(b.name));
      const padPlace =
        !size.touch ||
        (size.width < size.height
          ? padButtons.every((b) => b.y >= p.y + p.h)
          : padButtons[0].x + padButtons[0].w <= p.x && padButtons[1].x >= p.x + p.w);
      check(
        started &&
          inside &&
          fourByThree &&
          largest &&
          least &&
          exact &&
          covered.length === 0 &&
          inSight.length === 0 &&
          padOk &&
          padPlace &&
          log.errors.length === 0,
        `${size.width}x${size.height} at ${size.ratio}${size.touch ? ', touch' : ''}, ${records ? 'five records' : 'no records'}: ` +
          `the picture ${device.w}x${device.h} device pixels at (${p.x.toFixed(1)}, ${p.y.toFixed(1)}) in a room of ` +
          `${s.stage.w.toFixed(1)}x${s.stage.h.toFixed(1)}, backed by ${s.backing.w}x${s.backing.h}` +
          `${covered.length ? `, under ${covered}` : ''}${inSight.length ? `, out of sight: ${inSight}` : ''}` +
          `${padOk && padPlace ? '' : ', the touch buttons wrong'}${log.errors.length ? ` ${log.errors}` : ''}`
      );
      seen.push(JSON.stringify(p));
      await shot(page, `size-${size.name}${records ? '-records' : ''}`);
      if (records && size.touch) await phoneControls(page, size);
      await close();
    }
    check(
      seen[0] === seen[1],
      `${size.width}x${size.height}: the records leave the picture where it was`
    );
  }
}

// On a phone every control takes a finger (44 CSS pixels each way), and the records open
// inside the screen, every one of their buttons in reach.
async function phoneControls(page, size) {
  const small = (await shown(page)).buttons
    .filter((b) => b.w < 44 || b.h < 44)
    .map((b) => `${b.name} ${b.w}x${b.h}`);
  await (await page.$('#records-box summary')).click();
  await sleep(300);
  const opened = await shown(page);
  const panel = await page.evaluate(() => {
    const r = document.getElementById('records-panel').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height };
  });
  const inside =
    panel.x >= 0 &&
    panel.y >= 0 &&
    panel.x + panel.w <= opened.viewport.w + 0.5 &&
    panel.y + panel.h <= opened.viewport.h + 0.5;
  const out = opened.buttons
    .filter(
      (b) =>
        b.x < 0 ||
        b.y < 0 ||
        b.x + b.w > opened.viewport.w + 0.5 ||
        b.y + b.h > opened.viewport.h + 0.5
    )
    .map((b) => b.name);
  const tiny = opened.buttons
    .filter((b) => b.w < 44 || b.h < 44)
    .map((b) => `${b.name} ${b.w.toFixed(0)}x${b.h.toFixed(0)}`);
  check(
    small.length === 0 && inside && out.length === 0 && tiny.length === 0,
    `${size.width}x${size.height}, touch: every control at least 44x44 ${JSON.stringify([...small, ...tiny])}, the records ` +
      `open inside the screen (${panel.x.toFixed(0)}, ${panel.w.toFixed(0)} wide)${out.length ? `, out of sight: ${out}` : ''}`
  );
  await shot(page, `size-${size.name}-records-open`);
}

// A phone: a race started and steered by taps on the touch buttons, Up held while Left is
// tapped, to a hit; the first tap started the sound; Pause by tap, and a tap that goes on.
async function playByTouch() {
  const { page, log, started, close } = await openGame({
    width: 390,
    height: 844,
    ratio: 3,
    touch: true,
  });
  await sleep(500);
  const cdp = await page.createCDPSession();
  const centre = async (name) => {
    const r = await (await button(page, name)).boundingBox();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  };
  const fingers = new Map();
  const touch = async (type, points) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const down = async (name, id) => {
    fingers.set(id, await centre(name));
    await touch(
      'touchStart',
      Array.from(fingers, ([i, p]) => ({ ...p, id: i }))
    );
  };
  const up = async (id) => {
    const point = fingers.get(id);
    fingers.delete(id);
    await touch('touchEnd', [{ ...point, id }]); // that finger lifts, the others stay
  };
  const tap = async (name, id = 9) => {
    await down(name, id);
    await sleep(60);
    await up(id);
    await sleep(80);
  };

  await tap('Enter');
  await sleep(500);
  let picture = await canvasPixels(page);
  const audio = await page.evaluate(() => __probe.contexts.length === 1 && __probe.contexts[0].ran);
  check(
    started && pixel(picture, 5, 5).join() === '170,170,170' && audio,
    `a tap on Enter starts a race, and the sound (${audio})`
  );
  const lane = carLane(picture);
  // Up held: one press, then the repeat of a held key (16 presses, speed 8); Left tapped
  // twice meanwhile; then Pause, and the picture read while the race stands still. Five hits
  // would lose the race, and they take over three seconds of it (the first at the start
  // speed, each later one after the tone of the one before): it runs about two seconds up to
  // this pause.
  await down('Up', 1);
  await sleep(1000);
  await tap('Left', 2);
  await tap('Left', 2);
  await up(1);
  await tap('Pause');
  await sleep(300);
  const paused = (await shown(page)).paused;
  picture = await canvasPixels(page);
  const speed = speedShown(picture);
  const steered = carLane(picture);
  check(
    lane >= 2 && steered === lane - 2 && speed >= 6,
    `Up held while Left is tapped twice: the car from lane ${lane} to ${steered}, the speed from 3 to ${speed}`
  );

  await tap('Right');
  await sleep(300);
  const after = await shown(page);
  const laneAfter = carLane(await canvasPixels(page));
  check(
    paused && !after.paused && laneAfter === steered,
    `a tap on Pause pauses; a tap on Right goes on and stays out of the race`
  );
  await shot(page, 'touch-race');

  const hit = await waitFor(() => page.evaluate(() => __probe.tones.length > 0), 20000);
  check(hit && log.errors.length === 0, `the car waits in its lane to a hit (${log.errors})`);
  await close();
}

// In the page: the time of each frame, and how long from each touchstart or arrow's keydown
// until the car is first drawn out of the lane it was in then, as canvas#screen takes it.
function watchLanes() {
  const screen = document.getElementById('screen');
  const seen = { frames: [], moves: [], at: 0, from: -1, lane: -1 };
  window.__lanes = seen;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, ...dirty) {
    put.call(this, image, dx, dy, ...dirty);
    if (this.canvas !== screen) return;
    const now = performance.now();
    if (!(now - seen.frames[seen.frames.length - 1] < 4)) seen.frames.push(now);
    const row = 321 - dy; // the car's red body, at the middle of its lane
    if (row < 0 || row >= image.height) return;
    for (let lane = 0; lane < 10; ++lane) {
      const i = (row * 640 + lane * 64 + 32) * 4;
      if (image.data[i] !== 170 || image.data[i + 1] !== 0 || image.data[i + 2] !== 0) continue;
      if (seen.at && lane !== seen.from) (seen.moves.push(now - seen.at), (seen.at = 0));
      seen.lane = lane;
    }
  };
  const start = (event) => {
    seen.at = event.timeStamp;
    seen.from = seen.lane;
  };
  addEventListener('touchstart', start, true);
  addEventListener('keydown', (event) => event.key.startsWith('Arrow') && start(event), true);
}

// Touch as quick as keys, on a phone: taps of 10, 40 and 150 ms on Left and Right, then Up held
// for a second, against the same presses of the keyboard's arrows in a race of its own: from
// the touchstart (or keydown) to the car drawn in its new lane, and every gap between frames
// while a button is held.
async function touchAsQuickAsKeys() {
  const { page, close } = await openGame({ width: 390, height: 844, ratio: 3, touch: true });
  await sleep(500);
  const cdp = await page.createCDPSession();
  const centre = async (name) => {
    const r = await (await button(page, name)).boundingBox();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, id: 1 };
  };
  const hold = async (ms, name) => {
    const point = await centre(name);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(ms);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [point] });
  };
  const presses = [
    [10, 'Left'],
    [10, 'Right'],
    [40, 'Left'],
    [40, 'Right'],
    [150, 'Left'],
    [150, 'Right'],
  ];
  const race = async (press) => {
    await press(60, 'Enter');
    await waitFor(async () => (await screenPixel(page, 5, 5)) === '170,170,170', 2000);
    await sleep(300);
    await page.evaluate(() => {
      window.__lanes.moves = [];
      window.__lanes.frames = [];
    });
    let gaps = [];
    for (const [ms, name] of presses) {
      const first = await page.evaluate(() => window.__lanes.frames.length);
      await press(ms, name);
      const frames = await page.evaluate((first) => window.__lanes.frames.slice(first), first);
      gaps = gaps.concat(frames.slice(1).map((t, i) => t - frames[i]));
      await sleep(250);
    }
    const first = await page.evaluate(() => window.__lanes.frames.length);
    await press(1000, 'Up');
    const frames = await page.evaluate((first) => window.__lanes.frames.slice(first), first);
    gaps = gaps.concat(frames.slice(1).map((t, i) => t - frames[i]));
    const moves = await page.evaluate(() => window.__lanes.moves);
    await press(60, 'Esc');
    await sleep(500);
    return { moves, longest: Math.max(...gaps) };
  };
  await page.evaluate(watchLanes);
  const byTouch = await race(hold);
  const keyName = {
    Left: 'ArrowLeft',
    Right: 'ArrowRight',
    Up: 'ArrowUp',
    Enter: 'Enter',
    Esc: 'Escape',
  };
  const byKey = await race(async (ms, name) => {
    await page.keyboard.down(keyName[name]);
    await sleep(ms);
    await page.keyboard.up(keyName[name]);
  });
  await close();
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const ms = (values) => values.map((v) => v.toFixed(0)).join(' ');
  check(
    byTouch.moves.length >= 4 && byKey.moves.length >= 4,
    `taps and keys move the car: ${byTouch.moves.length} and ${byKey.moves.length} of ${presses.length} moves seen`
  );
  budget(
    'touch: touchstart to the car moved',
    `${median(byTouch.moves).toFixed(0)} ms median (<= 25): ${ms(byTouch.moves)}; ` +
      `a key's ${median(byKey.moves).toFixed(0)} ms: ${ms(byKey.moves)}`,
    median(byTouch.moves) <= 25
  );
  budget(
    'touch: longest gap between frames',
    `${byTouch.longest.toFixed(0)} ms while a button is held (<= 25); ` +
      `${byKey.longest.toFixed(0)} ms while a key is`,
    byTouch.longest <= 25
  );
}

// A gamepad, as the browser gives one (navigator.getGamepads, stubbed): not read at all until
// the browser tells of one, which the page listens for once it has had a click; then A starts
// a race, the D-pad steers, B leaves it.
function stubPad() {
  const pad = {
    id: 'stub',
    index: 0,
    connected: true,
    mapping: 'standard',
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  window.__pad = { pad, reads: 0, connected: false };
  navigator.getGamepads = () => {
    ++window.__pad.reads;
    return window.__pad.connected ? [pad, null, null, null] : [null, null, null, null];
  };
}

async function playByGamepad() {
  const { page, log, close } = await openGame({ search: '' });
  await page.evaluate(stubPad);
  await sleep(1500);
  const unread = await page.evaluate(() => window.__pad.reads === 0);
  await page.mouse.click(700, 500);
  await page.evaluate(() => {
    window.__pad.connected = true;
    dispatchEvent(new Event('gamepadconnected'));
  });
  const push = async (button, ms = 80) => {
    await page.evaluate((b) => {
      window.__pad.pad.buttons[b].pressed = true;
    }, button);
    await sleep(ms);
    await page.evaluate((b) => {
      window.__pad.pad.buttons[b].pressed = false;
    }, button);
    await sleep(150);
  };
  await push(0); // A
  const racing = await waitFor(async () => (await screenPixel(page, 5, 5)) === '170,170,170', 2000);
  await sleep(300);
  const lane = carLane(await canvasPixels(page));
  await push(lane > 0 ? 14 : 15); // the D-pad's left or right
  const steered = carLane(await canvasPixels(page));
  await push(1); // B
  const left = await waitFor(async () => (await screenPixel(page, 5, 5)) !== '170,170,170', 2000);
  check(
    unread && racing && steered === lane + (lane > 0 ? -1 : 1) && left && log.errors.length === 0,
    `a gamepad: not read until the browser tells of one (${unread}), then A starts a race (${racing}), the D-pad steers ` +
      `(lane ${lane} to ${steered}), B leaves it (${left}) ${log.errors}`
  );
  await close();
}

// A control focused by Tab: Enter and the space bar press it, and never reach the game.
async function focusedControls() {
  const { page, close } = await openGame();
  await sleep(800);
  await page.focus('#mute');
  await page.keyboard.press('Enter');
  await sleep(200);
  const byEnter = await page.evaluate(() =>
    document.getElementById('mute').getAttribute('aria-pressed')
  );
  await page.focus('#mute');
  await page.keyboard.press(' ');
  await sleep(200);
  const bySpace = await page.evaluate(() =>
    document.getElementById('mute').getAttribute('aria-pressed')
  );
  await sleep(300);
  const onTitle = await titleMenu(page);
  check(
    byEnter === 'true' && bySpace === 'false' && onTitle,
    `Mute focused: Enter presses it (${byEnter}), the space bar again (${bySpace}); the title stays (${onTitle})`
  );
  await close();
}

// The budgets: the idle title and a race at speed 10 at twice the picture's size, each against
// its reference page. The game and the reference each have a browser of their own, started
// afresh and measured over the same seconds, so that what else the machine does weighs on
// both alike. Each is measured once settled: the browser's work in the first seconds of the
// page, and again of the race (compiling the code again, optimised), is the start's. The
// windows are long, as a few per cent of a core swing by a quarter from second to second.
const settle = 5000;
const idleWindow = 10000;
const raceSettle = 4000;
const raceWindow = 10000;
async function budgetsMeasured(startup) {
  const [game, references] = await Promise.all([launch(), launch()]);
  try {
    await measuredBeside(startup, game, references);
  } finally {
    await Promise.all([game.close(), references.close()]);
  }
  // The race at each size against the repainting page and the same uploads alone, each shown
  // where the game shows its picture.
  const recorded = await recordUploads(gameUrl);
  for (const r of await raceCostAtSizes(args.work, gameUrl, recorded.frames))
    budget(
      `browser CPU, race at 10, ${r.name}`,
      `${r.race.toFixed(2)} x the repainting page (<= 0.6), ${r.floor.toFixed(2)} x the uploads alone (<= 1.25); ` +
        `median of ${r.rounds} rounds`,
      r.race <= 0.6 && r.floor <= 1.25
    );
}

async function measuredBeside(startup, game, references) {
  const reference = (await fresh(references, { viewport: { width: 1280, height: 992 } })).page;
  await reference.goto(`${referenceUrl}blank.html`, { waitUntil: 'load' });
  const { page } = await openGame({ width: 1280, height: 992, within: game });
  await sleep(settle);
  const twice = await shown(page);
  // The passes come in bursts, each up to date when it ends: counted as the next one ends.
  const counts = () =>
    page.evaluate(async () => {
      const first = Module._rr_web_passes();
      for (let i = 0; i < 60 && Module._rr_web_passes() === first; ++i)
        await new Promise(requestAnimationFrame);
      return [Module._rr_web_passes(), __probe.yields, performance.now()];
    });
  const before = await counts();
  const [title, blank] = await cpuOver([game, references], idleWindow);
  const after = await counts();
  const perSecond = (i) => ((after[i] - before[i]) * 1000) / (after[2] - before[2]);
  const titleFps = perSecond(0);
  const titleWakes = perSecond(1);
  check(
    Math.abs(titleFps - 60) < 3 && titleWakes < 6,
    `the idle title polls at 60 passes a second (${titleFps.toFixed(1)}), the page woken ${titleWakes.toFixed(1)} times a second`
  );
  // Twice the picture's size in device pixels: each of the game's pixels two by two, exactly,
  // as the page shows it (a screenshot) whatever canvas shows it.
  const screenshot = await page.screenshot({
    encoding: 'base64',
    clip: { ...twice.picture, width: twice.picture.w, height: twice.picture.h },
  });
  const sharp = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const seen = document.createElement('canvas');
    seen.width = image.width;
    seen.height = image.height;
    seen.getContext('2d').drawImage(image, 0, 0);
    const copy = document.createElement('canvas');
    copy.width = 640;
    copy.height = 480;
    copy.getContext('2d').drawImage(document.getElementById('screen'), 0, 0);
    const game = copy.getContext('2d').getImageData(0, 0, 640, 480).data;
    const shownData = seen.getContext('2d').getImageData(0, 0, seen.width, seen.height).data;
    if (seen.width !== 1280 || seen.height !== 960) return -1;
    let wrong = 0;
    for (let y = 0; y < 960; ++y)
      for (let x = 0; x < 1280; ++x) {
        const i = (y * 1280 + x) * 4,
          j = ((y >> 1) * 640 + (x >> 1)) * 4;
        if (
          shownData[i] !== game[j] ||
          shownData[i + 1] !== game[j + 1] ||
          shownData[i + 2] !== game[j + 2]
        )
          ++wrong;
      }
    return wrong;
  }, screenshot);
  await reference.goto(`${referenceUrl}repaint.html`, { waitUntil: 'load' });
  check(
    twice.backing.w === 1280 && twice.backing.h === 960 && sharp === 0,
    `in 1280x992 the picture at twice its size, ${twice.backing.w}x${twice.backing.h}, each pixel a sharp 2x2 on the screen (${sharp} unlike)`
  );
  // A race at speed 10 as a player drives it, clear of the bricks, measured once it has
  // settled: in its first seconds the browser compiles the race's code again, optimised.
  await startPilot(page);
  await sleep(raceSettle);
  const tonesBefore = await page.evaluate(() => __probe.tones.length);
  const [race, repaint] = await cpuOver([game, references], raceWindow);
  const tones = (await page.evaluate(() => __probe.tones.length)) - tonesBefore;
  const end = await canvasPixels(page);
  const atTen = speedShown(end);
  const racing = pixel(end, 5, 5).join() === '170,170,170';
  await stopPilot(page);
  check(atTen === 10 && racing, `the race measured at speed ${atTen}, still on at its end`);

  const gzip = Number(args['site-gzip']);
  const ratio = Number(args['wasm-us']) / Number(args['native-us']);
  const percent = (cores) => `${(cores * 100).toFixed(1)} %`;
  budget(
    'site, all it serves, gzip -9',
    `${(gzip / 1024).toFixed(1)} KB (<= 100 KB)`,
    gzip <= 100 * 1024
  );
  budget(
    'first frame after navigation',
    `${startup.firstFrame.toFixed(0)} ms (<= 300 ms)`,
    startup.firstFrame <= 300
  );
  budget(
    'passes a second, idle title',
    `${titleFps.toFixed(1)} (60 +/- 1), in ${titleWakes.toFixed(1)} wakes`,
    Math.abs(titleFps - 60) <= 1
  );
  budget(
    'frames a second, race',
    `${startup.raceFps.toFixed(1)} (60 +/- 1)`,
    Math.abs(startup.raceFps - 60) <= 1
  );
  budget(
    'browser CPU, race at 10, 2x',
    `${percent(race)} of a core, ${(race / repaint).toFixed(2)} x the repainting page's ${percent(repaint)} meanwhile ` +
      `(<= 0.6; ${raceWindow / 1000} s of a race driven clear of the bricks, ${tones} tones)`,
    racing && race <= 0.6 * repaint
  );
  budget(
    'browser CPU, idle title',
    `${percent(title)} of a core, ${(title / blank).toFixed(2)} x the blank page's ${percent(blank)} meanwhile (<= 1.25)`,
    title <= 1.25 * blank
  );
  budget(
    'title drawn, wasm / native',
    `${ratio.toFixed(2)} (${args['wasm-us']} us / ${args['native-us']} us; <= 4)`,
    ratio <= 4
  );
}

async function main() {
  execFileSync(args.reference, ['screens', String(startTime), args.work]);
  const title = fs.readFileSync(path.join(args.work, 'title.rgb'));
  const instructions = fs.readFileSync(path.join(args.work, 'instructions.rgb'));
  const glyphs = JSON.parse(execFileSync(args.reference, ['glyphs'], { encoding: 'utf8' }));
  keepShots(args.shots);

  const { server, url } = await serve(args.site);
  const references = await serve(args.work, referencePages);
  gameUrl = url;
  referenceUrl = references.url;
  browser = await launch();
  try {
    const startup = await playOnTheDesktop(title, instructions, glyphs);
    await pictureSizes();
    await playByTouch();
    await touchAsQuickAsKeys();
    await playByGamepad();
    await focusedControls();

    // Without local storage the game plays all the same, and shows no records.
    const closed = await openGame({ storage: false });
    check(
      closed.started &&
        (await closed.page.evaluate(
          () =>
            document.getElementById('records').hidden &&
            getComputedStyle(document.getElementById('records-box')).display === 'none'
        )) &&
        closed.log.errors.length === 0,
      `without local storage: the title, no records, no errors ${JSON.stringify(closed.log.errors)}`
    );
    await closed.close();

    // Muted, a race's hits make no tone, and the sound rests.
    const quiet = await openGame();
    await chord(quiet.page, 'Alt', 'm');
    await press(quiet.page, 'Enter');
    await press(quiet.page, 'ArrowUp', 21);
    const lostQuietly = await waitFor(
      async () => pixel(await canvasPixels(quiet.page), 320, 240).join() === '121,0,0',
      30000
    );
    await sleep(1500);
    const sound = await quiet.page.evaluate(() => [
      __probe.tones.length,
      __probe.contexts.map((c) => c.context.state).join(),
    ]);
    check(
      lostQuietly && sound[0] === 0 && sound[1] === 'suspended' && quiet.log.errors.length === 0,
      `muted, a race lost to five hits: ${sound[0]} tones, the sound ${sound[1]} ${JSON.stringify(quiet.log.errors)}`
    );
    await quiet.close();

    await budgetsMeasured(startup);
  } finally {
    await browser.close();
    server.close();
    references.server.close();
  }
  return budgets;
}

run(main);
