// How much of a race's browser CPU the picture alone costs: records the rectangles the page
// uploads to canvas#screen in a race at speed 10 driven clear of the bricks (the tests'
// pilot), then runs three headless Chromiums at once, each measured over the same seconds:
// the repainting reference page, a page that uploads only those recorded rectangles at 60 Hz
// (no game, no sound), and the game in a race of its own. Prints each round and the medians,
// as fractions of the repainting page.
// Usage: node bench/web_floor.mjs SITE [--rounds N]. Needs puppeteer-core, which
// tests/web/build_site.sh installs.
import { parseArgs } from 'node:util';
import { cpuOver, fresh, launch, paced, referencePages, serve, sleep, startPilot } from '../tests/web/support.mjs';

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: { rounds: { type: 'string', default: '6' } },
});
if (positionals.length !== 1) {
  console.error('usage: node bench/web_floor.mjs SITE [--rounds N]');
  process.exit(2);
}

const viewport = { width: 1280, height: 992 };

// In the game's page: the tones begun, and the rectangles of each upload to canvas#screen
// while __recording.
function watch() {
  window.__tones = 0;
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio {
    createOscillator() {
      ++window.__tones;
      return super.createOscillator();
    }
  };
  window.__uploads = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x = 0, y = 0, w = image.width, h = image.height) {
    put.apply(this, arguments);
    if (this.canvas.id === 'screen' && window.__recording) window.__uploads.push([performance.now(), dy + y, h, dx + x, w]);
  };
}

// A race at speed 10 driven clear of the bricks, once the browser has compiled its code
// again, optimised.
async function drivenRace(site, browser) {
  const opened = await fresh(browser, { viewport, scripts: [[watch]] });
  await opened.page.goto(`${site}?time=43200`, { waitUntil: 'load' });
  await sleep(3000);
  await startPilot(opened.page);
  await sleep(4000);
  return opened;
}

// The uploads of one frame come together: those less than 4 ms apart are one frame's.
function frames(uploads) {
  const list = [];
  let last = -Infinity;
  for (const [at, ...rectangle] of uploads) {
    if (at - last > 4) list.push([]);
    list[list.length - 1].push(rectangle);
    last = at;
  }
  return list;
}

const uploadsPage = (recorded) => paced(`<canvas id="c" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
<script>
  var recorded = ${JSON.stringify(recorded)}, upTo = 0, k = 0;
  var context = document.getElementById('c').getContext('2d', { alpha: false, desynchronized: true });
  var pixels = new Uint8ClampedArray(640 * 480 * 4);
  function frame() {
    ++k;
    for (const [y, h, x, w] of recorded[upTo++ % recorded.length]) {
      pixels.fill(k & 255, y * 2560, (y + h) * 2560);
      context.putImageData(new ImageData(pixels.subarray(y * 2560, (y + h) * 2560), 640, h), 0, y, x, 0, w, h);
    }
  }
</script>`);

async function main() {
  const site = (await serve(positionals[0])).url;
  const recorder = await launch();
  let recorded, tones;
  try {
    const { page } = await drivenRace(site, recorder);
    await page.evaluate(() => { window.__recording = true; });
    await sleep(6000);
    [recorded, tones] = await page.evaluate(() => [window.__uploads, window.__tones]);
  } finally {
    await recorder.close();
  }
  const recordedFrames = frames(recorded);
  const rows = recordedFrames.map((f) => Math.max(...f.map(([y, h]) => y + h)) - Math.min(...f.map(([y]) => y)));
  console.log(`recorded: ${recordedFrames.length} frames in 6 s, ${tones} tones; each frame's changes span ` +
    `${(rows.reduce((a, b) => a + b) / rows.length).toFixed(0)} rows on average`);

  const pages = await serve(positionals[0], { ...referencePages, 'uploads.html': uploadsPage(recordedFrames) });
  const ratios = { uploads: [], race: [] };
  for (let round = 0; round < Number(options.rounds); ++round) {
    const browsers = await Promise.all([launch(), launch(), launch()]);
    try {
      const [repaint, uploads] = await Promise.all(browsers.slice(0, 2).map((b) => fresh(b, { viewport })));
      await Promise.all([repaint.page.goto(`${pages.url}repaint.html`), uploads.page.goto(`${pages.url}uploads.html`)]);
      const race = await drivenRace(site, browsers[2]);
      const before = await race.page.evaluate(() => window.__tones);
      const [r, u, g] = await cpuOver(browsers, 4000);
      const hits = (await race.page.evaluate(() => window.__tones)) - before;
      ratios.uploads.push(u / r);
      ratios.race.push(g / r);
      console.log(`round ${round + 1}: repainting page ${(100 * r).toFixed(1)} % of a core; ` +
        `the uploads alone ${(u / r).toFixed(2)}, the race ${(g / r).toFixed(2)} (${hits} tones meanwhile)`);
    } finally {
      await Promise.all(browsers.map((b) => b.close()));
    }
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(`median over ${ratios.race.length} rounds, as fractions of the repainting page: ` +
    `the race's uploads alone ${median(ratios.uploads).toFixed(2)}, the race ${median(ratios.race).toFixed(2)}`);
  process.exit(0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
