// The browser edition as a site: offline after one visit and a new build taking over, the
// manifest and its icons, the messages of a page that cannot start or stops, the records
// kept in the page when its storage is full, blocked, huge or damaged, Export and Import,
// and a race won with the storage full. Runs the system's headless Chromium on a site served
// on 127.0.0.1; with --shots DIR it keeps a screenshot of each message there.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { parseArgs } from 'node:util';
import {
  blockStorage,
  check,
  fresh,
  keepShots,
  launch,
  loseScreen,
  run,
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
    worker: { type: 'string' }, // the build's script that writes the service worker
    template: { type: 'string' },
    shots: { type: 'string' },
  },
});

for (const name of ['site', 'worker', 'template']) args[name] = path.resolve(args[name]);

// Counts the canvas's presents, and keeps the module's imports so that the test can make it
// run out of memory.
function instrument() {
  window.__probe = { presents: 0, first: null, read: null, imports: null, persisted: 0 };
  // When the game first reads its records: from there to the first frame is what they cost.
  const getItem = Storage.prototype.getItem;
  Storage.prototype.getItem = function (key) {
    if (key === 'roadrumbler.records' && window.__probe.read === null)
      window.__probe.read = performance.now();
    return getItem.call(this, key);
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    if (window.__probe.presents++ === 0) window.__probe.first = performance.now();
    return put.apply(this, a);
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (source, imports) {
      window.__probe.imports = imports;
      return original.call(this, source, imports);
    };
  }
  if (navigator.storage) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      window.__probe.persisted++;
      return persist();
    };
  }
}

// The page's line under the picture, and whether it shows inside the viewport.
async function status(page) {
  return page.evaluate(() => {
    const box = document.getElementById('status');
    const r = box.getBoundingClientRect();
    // What else the page shows: every control and canvas in sight outside the line.
    const others = Array.from(
      document.querySelectorAll('button, label, summary, canvas, #controls, .pad')
    )
      .filter((e) => !box.contains(e) && e.checkVisibility({ visibilityProperty: true }))
      .map((e) => e.id || e.textContent.trim() || e.tagName);
    return {
      text: box.innerText,
      failure: box.className === 'failure',
      hidden: box.hidden,
      others,
      inside:
        r.width > 0 &&
        r.left >= 0 &&
        r.top >= 0 &&
        r.right <= innerWidth &&
        r.bottom <= innerHeight,
    };
  });
}

async function notes(page) {
  return page.evaluate(() => {
    const note = document.getElementById('records-note');
    return note.hidden ? '' : note.textContent;
  });
}

async function table(page) {
  return page.evaluate(() => {
    const records = document.getElementById('records');
    return records.hidden ? null : records.textContent;
  });
}

const budgets = [];
const firstFrame = (page) => waitFor(() => page.evaluate(() => window.__probe.presents > 0), 5000);

const header = 'time\tdate\tspeed\thits\treplay';
const race = (m, s, day) =>
  `${m}:${String(s).padStart(2, '0')}.00\t2026-12-${String(day).padStart(2, '0')} 10:00:00\t9\t1`;
const bound = 1 << 20;

async function main() {
  const { server, state, url } = await serve(args.site);
  const browser = await launch();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'roadrumbler-site-'));
  keepShots(args.shots);
  // Each case in a fresh profile, instrumented; `setup`, [function, ...arguments], runs
  // before the page's own scripts.
  const open = (setup) => fresh(browser, { scripts: [[instrument], ...(setup ? [setup] : [])] });
  try {
    // Loading: the line shows until the first frame, then goes.
    {
      state.delay = 1500;
      const { page, log, close } = await open();
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      await sleep(300);
      const loading = await status(page);
      state.delay = 0;
      const shown = await firstFrame(page);
      await sleep(100);
      const after = await status(page);
      check(
        loading.text === 'Loading ROADRUMBLER\u2026' &&
          !loading.hidden &&
          loading.inside &&
          shown &&
          after.hidden,
        `a loading line until the first frame (${JSON.stringify(loading.text)}, then hidden: ${after.hidden})`
      );
      check(
        log.errors.length === 0 && log.warnings.length === 0,
        `a plain start says nothing in the console ${JSON.stringify(log)}`
      );

      // The manifest, its icons and the favicon, as a browser installing the page reads them.
      const found = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const manifest = await (await fetch(link.href)).json();
        const size = (src) =>
          new Promise((resolve) => {
            const image = new Image();
            image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
            image.onerror = () => resolve('none');
            image.src = new URL(src, link.href);
          });
        const icons = [];
        for (const icon of manifest.icons) icons.push([icon.sizes, await size(icon.src)]);
        return {
          manifest,
          icons,
          favicon: await size(document.querySelector('link[rel=icon]').href),
        };
      });
      // What Chromium itself finds wrong with the manifest, or in the way of installing (but
      // the test's fresh profile, which is one of its incognito contexts).
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.createCDPSession();
      const troubles = [
        ...(await cdp.send('Page.getAppManifest')).errors,
        ...(await cdp.send('Page.getInstallabilityErrors')).installabilityErrors.filter(
          (e) => e.errorId !== 'in-incognito'
        ),
      ];
      check(
        troubles.length === 0,
        `installable, the manifest without errors ${JSON.stringify(troubles)}`
      );
      const m = found.manifest;
      check(
        m.name === 'ROADRUMBLER' &&
          m.short_name === 'ROADRUMBLER' &&
          ['fullscreen', 'standalone'].includes(m.display) &&
          m.background_color === '#000000' &&
          m.start_url === './' &&
          JSON.stringify(found.icons) ===
            JSON.stringify([
              ['192x192', '192x192'],
              ['512x512', '512x512'],
            ]) &&
          found.favicon === '32x32',
        `the manifest, its icons and the favicon ${JSON.stringify({ display: m.display, icons: found.icons, favicon: found.favicon })}`
      );
      await close();
    }

    // Offline after one visit; then a new build, served online, takes over at the next load.
    {
      const { page, log, close } = await open();
      await page.goto(url, { waitUntil: 'load' });
      const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
      });
      await page.setOfflineMode(true);
      state.down = true;
      await page.reload({ waitUntil: 'load' });
      const offline = (await firstFrame(page)) && (await status(page)).hidden;
      await sleep(500);
      check(
        kept.length === 1 && offline && (await titleMenu(page)),
        `offline, the reload plays: the title's menu, PLAY highlighted (caches ${JSON.stringify(kept)})`
      );
      await shot(page, 'offline');

      // The next build: another index.html, its worker written as the build writes it.
      const next = path.join(work, 'next');
      fs.cpSync(args.site, next, { recursive: true });
      fs.appendFileSync(path.join(next, 'index.html'), '<!-- the next build -->\n');
      execFileSync('cmake', [`-DSITE=${next}`, `-DTEMPLATE=${args.template}`, '-P', args.worker]);
      state.root = next;
      state.down = false;
      await page.setOfflineMode(false);
      const marked = () =>
        page.evaluate(() =>
          new XMLSerializer().serializeToString(document).includes('the next build')
        );
      await page.reload({ waitUntil: 'load' });
      const oldServed =
        !(await marked()) && (await firstFrame(page)) && (await status(page)).hidden;
      const replaced = await waitFor(async () => {
        const names = await page.evaluate(() => caches.keys());
        return names.length === 1 && names[0] !== kept[0];
      }, 10000);
      await page.reload({ waitUntil: 'load' });
      const raw = await marked();
      check(
        oldServed && replaced && raw && (await firstFrame(page)),
        `a new build fills its own cache while the old one plays, then drops it and is the page loaded next (${oldServed}, ${replaced}, ${raw})`
      );
      check(
        log.errors.filter((e) => !/ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(e))
          .length === 0,
        `no errors on the way ${JSON.stringify(log.errors)}`
      );
      state.root = args.site;
      await close();
    }

    // Failures that speak: each shows its message on the page and its detail in the console.
    const damaged = fs.readFileSync(path.join(args.site, 'roadrumbler.wasm')).subarray(0, 5000);
    const failuresTable = [
      {
        name: 'missing-wasm',
        missing: 'roadrumbler.wasm',
        title: /^ROADRUMBLER could not start: roadrumbler\.wasm did not load/,
        advice: /tools\/web\.sh/,
      },
      {
        name: 'damaged-wasm',
        replaced: { 'roadrumbler.wasm': damaged },
        title: /^ROADRUMBLER could not start: roadrumbler\.wasm did not load, or is damaged/,
        advice: /tools\/web\.sh/,
      },
      {
        name: 'missing-js',
        missing: 'roadrumbler.js',
        title: /^ROADRUMBLER could not start: roadrumbler\.js did not load/,
        advice: /tools\/web\.sh/,
      },
      {
        name: 'disk',
        file: true,
        title: /^ROADRUMBLER could not start from a page opened from the disk/,
        advice: /tools\/web\.sh/,
      },
      {
        name: 'out-of-memory',
        oom: true,
        title: /^ROADRUMBLER stopped: it ran out of memory/,
        advice: /clear the records/,
      },
    ];
    for (const f of failuresTable) {
      state.missing = new Set(f.missing ? [f.missing] : []);
      state.pages = f.replaced || {};
      const { page, log, close } = await open();
      await page.goto(f.file ? `file://${path.join(args.site, 'index.html')}` : url, {
        waitUntil: 'load',
      });
      if (f.oom) {
        await firstFrame(page);
        // The module asks for more memory than it may have, as a leak or a huge value would.
        await page.evaluate(() => {
          const grow = Object.values(window.__probe.imports.a).find((fn) =>
            String(fn).includes('abortOnCannotGrowMemory')
          );
          setTimeout(() => grow(1 << 30));
        });
      }
      await waitFor(async () => (await status(page)).failure, 5000);
      const s = await status(page);
      const [title, advice] = s.text.split('\n');
      check(
        s.failure &&
          s.inside &&
          f.title.test(title) &&
          f.advice.test(advice) &&
          /Reload/.test(s.text) &&
          s.others.length === 0 &&
          log.errors.some((e) => e.startsWith('roadrumbler: ')),
        `${f.name}: "${title}" / "${advice}", nothing else shown ${JSON.stringify(s.others)}; ` +
          `console: ${JSON.stringify(log.errors.find((e) => e.startsWith('roadrumbler: ')))}`
      );
      await shot(page, `failure-${f.name}`);
      await close();
    }
    state.missing = new Set();
    state.pages = {};

    // Storage: whatever it holds or refuses, the game starts and the page says what became
    // of the records.
    const good = [race(1, 30, 1), race(0, 58, 2)];
    const fill = (length) => {
      const line = race(2, 10, 3) + '\n';
      const text =
        header + '\n' + line.repeat(Math.floor((length - header.length - 1) / line.length));
      return text + 'x'.repeat(length - text.length);
    };
    const storageCases = [
      { name: 'none', stored: '', note: /^$/, shown: 0 },
      {
        name: 'damaged',
        stored:
          [header, good[0], '\uD800', good[1], ...Array(100000).fill('bad')].join('\n') + '\n',
        note: /^100001 damaged lines of the stored records skipped/,
        shown: 2,
        warnings: [
          'roadrumbler: local storage: records line 3 and 100000 more: damaged records skipped',
        ],
      },
      { name: 'at the bound', stored: fill(bound), note: /^1 damaged line/, shown: 5, kept: bound },
      {
        name: 'over the bound',
        stored: fill(bound + 1),
        note: /too large to read \(1\.0 MB\): they are kept aside/,
        shown: 0,
        aside: bound + 1,
      },
      {
        name: 'huge',
        stored: 'x'.repeat(4_000_000),
        note: /too large to read \(3\.8 MB\): they are kept aside/,
        shown: 0,
        aside: 4_000_000,
      },
      {
        name: 'blocked',
        blocked: true,
        note: /^The browser keeps nothing for this page/,
        shown: null,
      },
    ];
    let plainStart = 0;
    for (const c of storageCases) {
      const { page, log, close } = await open(
        c.blocked ? [blockStorage] : [storeRecords, c.stored]
      );
      await page.goto(url, { waitUntil: 'load' });
      const shown = await firstFrame(page);
      const started = () =>
        page.evaluate(() => Math.round(window.__probe.first - window.__probe.read));
      let ms = await started();
      let loads = 1;
      // What the damaged lines cost the start: the median of five loads each, from the
      // records' first reading to the first frame.
      if (c.name === 'none' || c.name === 'damaged') {
        const times = [ms];
        for (let i = 0; i < 4; ++i, ++loads) {
          await page.reload({ waitUntil: 'load' });
          await firstFrame(page);
          times.push(await started());
        }
        ms = times.sort((a, b) => a - b)[2];
      }
      if (c.name === 'none') plainStart = ms;
      const rows = await table(page);
      const note = await notes(page);
      const stored = c.blocked
        ? {}
        : await page.evaluate(() => ({
            kept: (localStorage.getItem('roadrumbler.records') || '').length,
            aside: (localStorage.getItem('roadrumbler.records.aside') || '').length,
          }));
      const rowCount =
        rows === null ? null : rows === 'no records yet\n' ? 0 : rows.trim().split('\n').length - 1;
      check(
        shown &&
          c.note.test(note) &&
          rowCount === c.shown &&
          log.errors.length === 0 &&
          // Told once a load.
          (!c.warnings ||
            (log.warnings.length === loads && log.warnings.every((w) => w === c.warnings[0]))) &&
          (c.kept === undefined || stored.kept === c.kept) &&
          (c.aside === undefined || (stored.aside === c.aside && stored.kept === 0)),
        `${c.name}: the first frame ${ms} ms after the records' reading${loads > 1 ? ` (median of ${loads})` : ''}; ${rowCount} races shown; "${note}" ${JSON.stringify(stored)} ${JSON.stringify([...new Set(log.warnings)])}`
      );
      if (c.name === 'damaged') {
        budgets.push({
          what: '100,000 damaged lines at the start',
          shown: `${ms - plainStart} ms (<= 100 ms)`,
        });
        check(
          rows.includes('0:58.00') && rows.includes('1:30.00'),
          'a lone surrogate swallows no line break: both good races shown'
        );
      }
      await shot(page, `storage-${c.name.replace(/ /g, '-')}`);
      await close();
    }

    // The page's remembered choices, read by the settings table: its words for a flag, an
    // older page's '1' and its whole-pixels name, and a text the table does not take.
    const choiceCases = [
      { stored: {}, muted: false, whole: false },
      { stored: { mute: 'true', 'integer-scale': 'yes' }, muted: true, whole: true },
      { stored: { mute: '1', 'whole-pixels': '1' }, muted: true, whole: true },
      { stored: { mute: 'maybe', 'integer-scale': 'off' }, muted: false, whole: false },
    ];
    for (const c of choiceCases) {
      const keep = (stored) => {
        for (const [name, text] of Object.entries(stored))
          localStorage.setItem(`roadrumbler.${name}`, text);
      };
      const { page, log, close } = await open([keep, c.stored]);
      await page.goto(url, { waitUntil: 'load' });
      await firstFrame(page);
      const shown = await page.evaluate(() => ({
        muted: document.getElementById('mute').getAttribute('aria-pressed') === 'true',
        whole: document.getElementById('whole').checked,
      }));
      check(
        shown.muted === c.muted && shown.whole === c.whole && log.errors.length === 0,
        `remembered ${JSON.stringify(c.stored)}: muted ${shown.muted}, whole pixels ${shown.whole}`
      );
      await close();
    }

    // Export, then Import into an empty page; a second Import adds nothing; a save that
    // fails says so.
    {
      const kept = [header, good[0], 'bad line', good[1], race(1, 2, 4)].join('\n') + '\n';
      const { context, page, log, close } = await open([storeRecords, kept]);
      await page.goto(url, { waitUntil: 'load' });
      await firstFrame(page);
      const downloads = path.join(work, 'downloads');
      fs.mkdirSync(downloads);
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', {
        behavior: 'allow',
        downloadPath: downloads,
        browserContextId: context.id,
      });
      // The records' panel opened, as a player opens it under its name.
      await page.evaluate(() => {
        document.getElementById('records-box').open = true;
      });
      const tools = await page.evaluate(() => !document.getElementById('records-tools').hidden);
      await page.click('#export');
      const file = path.join(downloads, 'records.tsv');
      await waitFor(() => fs.existsSync(file) && fs.statSync(file).size > 0, 5000);
      const exported = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
      const expected = [header, good[0], good[1], race(1, 2, 4)].join('\n') + '\n';
      check(
        tools && exported === expected,
        `Export downloads records.tsv as the desktop's file ${JSON.stringify(exported)}`
      );
      const focus = await page.evaluate(() => document.activeElement === document.body);
      check(focus, 'keys go back to the game after Export');

      const importing = async (name, text) => {
        const chosen = path.join(work, name);
        fs.writeFileSync(chosen, text);
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import')]);
        await chooser.accept([chosen]);
        await waitFor(async () => /Import|import/.test(await notes(page)), 3000);
        await sleep(200);
        return notes(page);
      };
      await page.evaluate(() => localStorage.removeItem('roadrumbler.records'));
      let note = await importing('records.tsv', exported);
      const restored = await page.evaluate(() => localStorage.getItem('roadrumbler.records'));
      check(
        /Imported 3 races\.$/.test(note) &&
          restored === expected &&
          (await table(page)).includes('1:02.00'),
        `Import into empty records: "${note}", the table shows them`
      );
      note = await importing(
        'again.tsv',
        exported + [race(0, 45, 5), 'junk', race(0, 45, 5)].join('\n')
      );
      const merged = await page.evaluate(() => localStorage.getItem('roadrumbler.records'));
      check(
        /Imported 1 race \(4 races kept already, 1 damaged line skipped\)\.$/.test(note) &&
          merged === expected + race(0, 45, 5) + '\n',
        `Import merges: "${note}"`
      );
      note = await importing('big.tsv', 'x'.repeat(3 * bound + 1));
      check(
        /too large to be a records file: nothing imported/.test(note),
        `a file too large: "${note}"`
      );
      await page.evaluate(() => {
        Storage.prototype.setItem = () => {
          throw new DOMException('the quota is exceeded', 'QuotaExceededError');
        };
      });
      note = await importing('new.tsv', race(0, 40, 6));
      check(
        /Nothing imported: the browser's storage for this page is full\./.test(note),
        `storage full: "${note}"`
      );
      await shot(page, 'storage-full');
      check(
        await page.evaluate(() => window.__probe.persisted > 0),
        'records kept ask for persistent storage'
      );
      check(log.errors.length === 0, `no errors ${JSON.stringify(log.errors)}`);
      await close();
    }

    // A race won with the storage full: the page says the race was not kept. The car is
    // driven in the page, by the canvas's pixels and the same key events the keyboard sends.
    {
      const { page, log, close } = await open([
        () => {
          Storage.prototype.setItem = () => {
            throw new DOMException('the quota is exceeded', 'QuotaExceededError');
          };
        },
      ]);
      await page.goto(url, { waitUntil: 'load' });
      await firstFrame(page);
      await sleep(500);
      await startPilot(page);
      await waitFor(
        async () => /was not kept/.test(await notes(page)) || (await loseScreen(page)),
        150000
      );
      const won = !(await loseScreen(page));
      await stopPilot(page);
      const note = await notes(page);
      check(
        won &&
          /^The race won in \d+:\d\d\.\d\d was not kept: the browser's storage for this page is full\.$/.test(
            note
          ) &&
          (await table(page)) === 'no records yet\n',
        `a race won with the storage full: "${note}"`
      );
      await shot(page, 'storage-full-win');
      check(log.errors.length === 0, `no errors ${JSON.stringify(log.errors)}`);
      await close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }

  // What a visit downloads, each file compressed as a server would send it, icons aside.
  let total = 0;
  const sizes = [];
  for (const name of [
    'index.html',
    'roadrumbler.js',
    'roadrumbler.wasm',
    'service_worker.js',
    'manifest.webmanifest',
  ]) {
    const size = zlib.gzipSync(fs.readFileSync(path.join(args.site, name)), { level: 9 }).length;
    sizes.push(`${name} ${(size / 1024).toFixed(1)}`);
    total += size;
  }
  check(
    total <= 100 * 1024,
    `the site is ${(total / 1024).toFixed(1)} KB compressed (${sizes.join(', ')})`
  );
  budgets.push({
    what: 'site, gzip -9, icons aside',
    shown: `${(total / 1024).toFixed(1)} KB (<= 100 KB)`,
  });

  return budgets;
}

run(main);
