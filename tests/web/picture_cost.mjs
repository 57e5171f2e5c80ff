// What the race's picture costs the browser at each window of pictureSizes, for the browser
// test and bench/web_floor.mjs alike: the rectangles a race uploads to canvas#screen, recorded
// once, and rounds of three headless Chromiums measured over the same seconds: the repainting
// reference page and a page that uploads only those rectangles at 60 Hz (no game, no sound),
// both showing their canvas where the game shows its picture, and the game racing at speed 10,
// driven clear of the bricks by the tests' pilot; with `against`, a fourth races another build.
import {
  cpuOver,
  fresh,
  launch,
  paced,
  pictureQuery,
  pictureSizes,
  referencePages,
  serve,
  sleep,
  startPilot,
} from './support.mjs';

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
  CanvasRenderingContext2D.prototype.putImageData = function (
    image,
    dx,
    dy,
    x = 0,
    y = 0,
    w = image.width,
    h = image.height
  ) {
    put.apply(this, arguments);
    if (this.canvas.id === 'screen' && window.__recording)
      window.__uploads.push([performance.now(), dy + y, h, dx + x, w]);
  };
}

// A race at speed 10 driven clear of the bricks, once the browser has compiled its code
// again, optimised.
export async function drivenRace(site, browser, viewport = pictureSizes[2].viewport) {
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

export const uploadsPage = (recorded) =>
  paced(`<canvas id="c" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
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

// A race's uploads, frame by frame, recorded for six seconds in the site at `url`.
export async function recordUploads(url) {
  const recorder = await launch();
  try {
    const { page } = await drivenRace(url, recorder);
    await page.evaluate(() => {
      window.__recording = true;
    });
    await sleep(6000);
    const [uploads, tones] = await page.evaluate(() => [window.__uploads, window.__tones]);
    const recorded = frames(uploads);
    const rows = recorded.map(
      (f) => Math.max(...f.map(([y, h]) => y + h)) - Math.min(...f.map(([y]) => y))
    );
    return { frames: recorded, tones, rows: rows.reduce((a, b) => a + b, 0) / rows.length };
  } finally {
    await recorder.close();
  }
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// For each size, `rounds` rounds; each round's figures go to log(). Gives each size's medians:
// the race as a fraction of the repainting page (race) and of the uploads (floor), the
// uploads' own (uploads), and this build over the other (against).
export async function raceCostAtSizes(
  root,
  url,
  recorded,
  { rounds = 3, against = null, sizes = pictureSizes, log = () => {} } = {}
) {
  const pages = await serve(root, { ...referencePages, 'uploads.html': uploadsPage(recorded) });
  const results = [];
  try {
    for (const size of sizes) {
      const ratios = { uploads: [], race: [], floor: [], against: [], repaint: [] };
      for (let round = 0; round < rounds; ++round) {
        const browsers = await Promise.all([
          launch(),
          launch(),
          launch(),
          ...(against ? [launch()] : []),
        ]);
        try {
          const race = await drivenRace(url, browsers[2], size.viewport);
          if (against) await drivenRace(against, browsers[3], size.viewport);
          const query = await pictureQuery(race.page);
          const [repaint, uploads] = await Promise.all(
            browsers.slice(0, 2).map((b) => fresh(b, { viewport: size.viewport }))
          );
          await Promise.all([
            repaint.page.goto(`${pages.url}repaint.html${query}`),
            uploads.page.goto(`${pages.url}uploads.html${query}`),
          ]);
          await sleep(2000);
          const before = await race.page.evaluate(() => window.__tones);
          const [r, u, g, o] = await cpuOver(browsers, 4000);
          const hits = (await race.page.evaluate(() => window.__tones)) - before;
          ratios.repaint.push(r);
          ratios.uploads.push(u / r);
          ratios.race.push(g / r);
          ratios.floor.push(g / u);
          if (against) ratios.against.push(g / o);
          log(
            `${size.name} round ${round + 1}: repainting page ${(100 * r).toFixed(1)} % of a core; the uploads alone ` +
              `${(u / r).toFixed(2)}, the race ${(g / r).toFixed(2)} (${(g / u).toFixed(2)} x the uploads, ${hits} tones ` +
              `meanwhile)${against ? `; the other build's race ${(o / r).toFixed(2)}` : ''}`
          );
        } finally {
          await Promise.all(browsers.map((b) => b.close()));
        }
      }
      results.push({
        name: size.name,
        rounds,
        repaint: median(ratios.repaint),
        uploads: median(ratios.uploads),
        race: median(ratios.race),
        floor: median(ratios.floor),
        against: against ? median(ratios.against) : null,
      });
    }
  } finally {
    pages.server.close();
  }
  return results;
}
