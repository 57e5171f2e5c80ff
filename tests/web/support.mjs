// What the browser edition's tests and benchmarks share: the site served on 127.0.0.1,
// polling, the system's headless Chromium, its CPU time, the reference pages its CPU is
// measured against, and a profile of its own for each case, screenshots, the ok and FAIL
// lines, the budgets' table, and a pilot that drives the car in the page to a win.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Whether `condition` comes true within `ms`. A reading made while the page loads afresh (a
// Watch, a link followed) finds no page to read: that counts as not yet.
export async function waitFor(condition, ms) {
  const loading = (e) => {
    if (/Execution context was destroyed|Cannot find context/.test(String(e))) return false;
    throw e;
  };
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50))
    if (await Promise.resolve().then(condition).catch(loading)) return true;
  return false;
}

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// Runs a test's main, which gives its budgets ({ what, shown, ok }; a budget without `ok`
// is only shown), then prints them and the outcome; exits 1 if a check failed or it threw.
export function run(main) {
  main()
    .then((budgets = []) => {
      if (budgets.length) {
        const width = Math.max(...budgets.map((b) => b.what.length)) + 2;
        console.log(`\n${'budget'.padEnd(width)}measured`);
        for (const b of budgets)
          console.log(`${b.what.padEnd(width)}${b.shown}${b.ok === false ? '  MISSED' : ''}`);
      }
      if (failures) {
        console.log(`\n${failures} failed`);
        process.exit(1);
      }
      console.log('\nPASS');
    })
    .catch((e) => {
      console.error(e);
      process.exit(1);
    });
}

// A folder over HTTP on a free port, by file name. What `state` holds changes what it
// serves from then on: `root` the folder, `pages` bytes served in place of a file, `missing`
// files that answer 404, `delay` milliseconds that hold back the module, and `down` nothing
// but 503.
export function serve(root, pages = {}) {
  const types = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
  };
  const state = { root, pages, missing: new Set(), delay: 0, down: false };
  const server = http.createServer((request, response) => {
    if (state.down) return response.writeHead(503).end();
    const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
    if (state.missing.has(name)) return response.writeHead(404).end();
    const send = (data) => {
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'text/plain' });
      response.end(data);
    };
    const held = (data) =>
      name === 'roadrumbler.wasm' && state.delay ? setTimeout(send, state.delay, data) : send(data);
    if (name in state.pages) return held(state.pages[name]);
    fs.readFile(path.join(state.root, name), (error, data) =>
      error ? response.writeHead(404).end() : held(data)
    );
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({ server, state, url: `http://127.0.0.1:${server.address().port}/` })
    )
  );
}

// The system's headless Chromium: in its sandbox, but for root, whom it refuses one.
export function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--window-size=1400,1100',
      ...extraArgs,
    ],
    defaultViewport: { width: 1400, height: 1100 },
  });
}

// CPU seconds of a process and each of its descendants, by thread: the scheduler's own
// nanoseconds, as the clock ticks of /proc/PID/stat are too coarse for a few per cent of a
// core over two seconds.
function treeCpuSeconds(root) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    } catch {
      continue;
    }
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(pid));
  }
  const threads = new Map();
  const pending = [root];
  while (pending.length) {
    const pid = pending.pop();
    pending.push(...(children.get(pid) || []));
    let tasks = [];
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      try {
        threads.set(
          `${pid}/${tid}`,
          Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) / 1e9
        );
      } catch {
        // ended meanwhile
      }
    }
  }
  return threads;
}

// Each browser's CPU over the same `ms`, in cores: the whole browser, every process. What each
// thread running at the end used meanwhile: one that ended takes nothing of its past away.
export async function cpuOver(browsers, ms) {
  const before = browsers.map((b) => treeCpuSeconds(b.process().pid));
  const wallBefore = Date.now();
  await sleep(ms);
  const wall = (Date.now() - wallBefore) / 1000;
  return browsers.map((b, i) => {
    let used = 0;
    for (const [thread, seconds] of treeCpuSeconds(b.process().pid))
      used += seconds - (before[i].get(thread) || 0);
    return used / wall;
  });
}

// The pages the budgets are measured against: a 640x480 canvas shown at twice its size and
// repainted whole with putImageData at 60 Hz, and a blank page woken by a 60 Hz timer. A
// paced page's frame() runs at 60 Hz; the names next and tick are the pacing's own. A page
// given ?x=&y=&w=&h= (CSS pixels) shows its canvas there instead, where the game's picture is.
export const paced = (
  body
) => `<!DOCTYPE html><html><body style="margin:0;background:#000">${body}<script>
  var next = performance.now();
  function tick() { frame(); next += 1000 / 60; setTimeout(tick, Math.max(0, next - performance.now())); }
</script><script>
  var at = new URLSearchParams(location.search), shown = document.querySelector('canvas');
  if (shown && at.has('w')) shown.style.cssText += ';position:absolute;left:' + at.get('x') + 'px;top:' + at.get('y') +
    'px;width:' + at.get('w') + 'px;height:' + at.get('h') + 'px';
  tick();
</script></body></html>`;
export const referencePages = {
  'repaint.html':
    paced(`<canvas id="c" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
<script>
  var context = document.getElementById('c').getContext('2d', { alpha: false });
  var image = context.createImageData(640, 480), n = 0;
  function frame() { image.data.fill(++n & 255); context.putImageData(image, 0, 0); }
</script>`),
  'blank.html': paced('<script>function frame() {}</script>'),
};

// The windows the picture's cost is measured at: the commonest laptop, a desktop, one that
// takes twice the picture, and a phone upright.
export const pictureSizes = [
  { name: '1366x768', viewport: { width: 1366, height: 768 } },
  { name: '1920x1080', viewport: { width: 1920, height: 1080 } },
  { name: '1280x992', viewport: { width: 1280, height: 992 } },
  {
    name: '390x844 at 3, touch',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  },
];

// Where the game's picture is on its page, as a query for a reference page to show its canvas
// there.
export const pictureQuery = (page) =>
  page.evaluate(() => {
    const r = document.getElementById('picture').getBoundingClientRect();
    return `?x=${r.x}&y=${r.y}&w=${r.width}&h=${r.height}`;
  });

// A page in a fresh profile (its own storage, caches and service workers), its errors and
// warnings logged, at `viewport` if given; each of `scripts`, [function, ...arguments], runs
// before every document's own. The viewport comes first: one for touch reloads the page.
// close() ends the profile and its pages.
export async function fresh(browser, { viewport = null, scripts = [] } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = { errors: [], warnings: [] };
  page.on('pageerror', (e) => log.errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') log.errors.push(m.text());
    if (['warn', 'warning'].includes(m.type())) log.warnings.push(m.text());
  });
  if (viewport) await page.setViewport(viewport);
  for (const script of scripts) await page.evaluateOnNewDocument(...script);
  return { context, page, log, close: () => context.close() };
}

// Records kept by earlier visits, stored once, before the page's first load.
export function storeRecords(text) {
  if (sessionStorage.getItem('stored')) return;
  sessionStorage.setItem('stored', '1');
  localStorage.setItem('roadrumbler.records', text);
}

// A page whose browser keeps nothing for it: local storage refuses to open.
export function blockStorage() {
  Object.defineProperty(window, 'localStorage', {
    get: () => {
      throw new DOMException('storage is turned off', 'SecurityError');
    },
  });
}

let shotsDir = null;
// Keeps the screenshots shot() takes in `dir` from then on; without a folder it takes none.
export function keepShots(dir) {
  shotsDir = dir || null;
  if (shotsDir) fs.mkdirSync(shotsDir, { recursive: true });
}

// A screenshot of the page as name.png; gives its file, or null where none are kept.
export async function shot(page, name) {
  if (!shotsDir) return null;
  const file = path.join(shotsDir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// Starts a race and drives the car in the page, by the canvas's pixels and the same key
// events the keyboard sends: up to the top speed, then into a lane clear of bricks, a key at
// a time. It reads canvas#screen back once, then keeps the rows it reads by what the page
// puts there, and decides as each frame comes, so that it costs the page next to nothing:
// the budgets measure races it drives. Its keys go once the frame's work is done.
// stopPilot() ends it.
export function startPilot(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const copy = screen.getContext('2d').getImageData(0, 0, 640, 480).data;
    const colour = (x, y) => {
      const i = 4 * (y * 640 + x);
      return (copy[i] << 16) | (copy[i + 1] << 8) | copy[i + 2];
    };
    if (!window.__pilotWatches) {
      window.__pilotWatches = true;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, ...dirty) {
        put.call(this, image, dx, dy, ...dirty);
        if (this.canvas === screen && window.__pilot) window.__pilot(image, dy);
      };
    }
    const send = (key) =>
      window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    send('Enter');
    let ups = 21; // speed 3 to 10, three presses a step
    let decided = 0,
      moved = 0,
      movedFrom = -1;
    // Only the rows it reads are kept: every 59th below the dashboard for bricks (65 rows
    // tall, so none slips between), the field's and the car's.
    const brickRows = [60, 119, 178, 237, 296];
    const rows = [...brickRows, 470, 330];
    window.__pilot = (image, y) => {
      for (const row of rows)
        if (row >= y && row < y + image.height)
          copy.set(image.data.subarray((row - y) * 2560, (row - y + 1) * 2560), row * 2560);
      const now = performance.now();
      if (now - decided < 20) return;
      decided = now;
      const field = colour(8, 470);
      let left = 640,
        right = -1;
      for (let x = 0; x < 640; ++x)
        if (colour(x, 330) === 0xaa0000) ((left = Math.min(left, x)), (right = x)); // its red
      if (right < 0) return; // not in the race
      const lane = Math.floor((left + right) / 2 / 64);
      const blocked = (l) => {
        for (const row of brickRows) if (colour(64 * l + 32, row) !== field) return true;
        return false;
      };
      let target = lane;
      for (let d = 0; d < 10 && target === lane && blocked(lane); ++d)
        for (const l of [lane - d, lane + d])
          if (l >= 0 && l < 10 && !blocked(l)) {
            target = l;
            break;
          }
      // One key at a time, the next once the car has moved or a few frames went by; the
      // presses of Up between.
      if (target === lane || (lane === movedFrom && now - moved < 80)) {
        if (ups > 0) (queueMicrotask(() => send('ArrowUp')), ups--);
        return;
      }
      const key = target < lane ? 'ArrowLeft' : 'ArrowRight';
      queueMicrotask(() => send(key));
      moved = now;
      movedFrom = lane;
    };
  });
}

export const stopPilot = (page) =>
  page.evaluate(() => {
    window.__pilot = null;
  });

// A key's keydown on the page's window, as the keyboard sends it.
export const keyDown = (page, key) =>
  page.evaluate(
    (k) => window.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })),
    key
  );

// A pixel of canvas#screen, the game's own picture, as "r,g,b".
export const screenPixel = (page, x, y) =>
  page.evaluate(
    (x, y) =>
      Array.from(
        document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)
      ).join(),
    x,
    y
  );

// The lose screen's red, and the title's menu with PLAY highlighted.
export const loseScreen = async (page) => (await screenPixel(page, 320, 240)) === '121,0,0';
export const titleMenu = async (page) => (await screenPixel(page, 257, 245)) === '85,255,255';

// Drives the car in the page until the race is won or lost; a race won is left by Enter once
// its record shows, Watch and Share beside it and beside every record before it. Gives
// whether it was won.
export async function winRace(page) {
  const rows = () =>
    page.evaluate(
      () => (document.getElementById('records').textContent.match(/^\s+\d+\s+\d+:/gm) || []).length
    );
  const before = await rows();
  await startPilot(page);
  const kept = async () => (await rows()) > before;
  await waitFor(async () => (await kept()) || (await loseScreen(page)), 150000);
  await stopPilot(page);
  if (!(await kept())) return false;
  await sleep(3000); // the win screen's sound
  await keyDown(page, 'Enter');
  return waitFor(
    () =>
      page.evaluate(
        (n) => document.querySelectorAll('#records button').length >= 2 * n,
        before + 1
      ),
    5000
  );
}
