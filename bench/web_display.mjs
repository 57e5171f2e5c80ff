// Ways of showing the race's picture at a window's size, without the game: each page takes the
// rectangles a race uploads (recorded from SITE once) at 60 Hz and shows them where the game
// shows its picture, each in a headless Chromium of its own over the same seconds, against
// the repainting reference page. The ways:
//   floor      the rectangles into a 640x480 canvas the browser enlarges, pixelated (uneven
//              columns: the least any way can cost);
//   rows       a canvas of the picture's device pixels, drawn one to one: each band's rows as
//              far as they reach, uploaded whole (the page's way at other than whole factors);
//   composite  the rectangles into a hidden 640x480 canvas, copied enlarged by the whole factor
//              above into a canvas the browser shows smoothed at the picture's size;
//   twostep    as composite, then smoothed down into a canvas of the picture's device pixels
//              by the page.
// Usage: node bench/web_display.mjs SITE [--rounds N] [--size NAME]. Needs puppeteer-core,
// which tests/web/build_site.sh installs.
import { parseArgs } from 'node:util';
import { median, recordUploads, uploadsPage } from '../tests/web/picture_cost.mjs';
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
} from '../tests/web/support.mjs';

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: { rounds: { type: 'string', default: '3' }, size: { type: 'string' } },
});
if (positionals.length !== 1) {
  console.error('usage: node bench/web_display.mjs SITE [--rounds N] [--size NAME]');
  process.exit(2);
}

// The shown canvas is the first; the page sizes its backing store from where it is shown.
const way = (recorded, canvases, setup, draw) =>
  paced(`${canvases}
<script>
  var recorded = ${JSON.stringify(recorded)}, upTo = 0, k = 0;
  var pixels = new Uint8ClampedArray(640 * 480 * 4);
  var shown = document.querySelector('canvas'), ready = false, W, H, K, c, s, b, big, hidden, device;
  function band(y, h) { pixels.fill(k & 255, y * 2560, (y + h) * 2560); }
  function frame() {
    if (!ready) {
      var r = shown.getBoundingClientRect();
      W = Math.round(r.width * devicePixelRatio); H = Math.round(r.height * devicePixelRatio);
      K = Math.ceil(W / 640);
      ${setup}
      ready = true;
    }
    ++k;
    for (const [y, h, x, w] of recorded[upTo++ % recorded.length]) { band(y, h); ${draw} }
  }
</script>`);

const ways = (recorded) => ({
  'floor.html': uploadsPage(recorded),
  'rows.html': way(
    recorded,
    '<canvas width="640" height="480"></canvas>',
    `shown.width = W; shown.height = H;
      c = shown.getContext('2d', { alpha: false, desynchronized: true });
      device = new Uint8ClampedArray(W * H * 4);`,
    `var top = Math.floor((y * H) / 480), end = Math.min(H, Math.ceil(((y + h) * H) / 480) + 1);
      device.fill(k & 255, top * W * 4, end * W * 4);
      c.putImageData(new ImageData(device.subarray(top * W * 4, end * W * 4), W, end - top), 0, top);`
  ),
  'composite.html': way(
    recorded,
    '<canvas width="640" height="480"></canvas><canvas width="640" height="480" style="display:none"></canvas>',
    `shown.width = 640 * K; shown.height = 480 * K;
      c = shown.getContext('2d', { alpha: false, desynchronized: true });
      c.imageSmoothingEnabled = false;
      hidden = document.querySelectorAll('canvas')[1];
      s = hidden.getContext('2d', { alpha: false });`,
    `s.putImageData(new ImageData(pixels.subarray(y * 2560, (y + h) * 2560), 640, h), 0, y, x, 0, w, h);
      c.drawImage(hidden, x, y, w, h, x * K, y * K, w * K, h * K);`
  ),
  'twostep.html': way(
    recorded,
    '<canvas width="640" height="480"></canvas><canvas width="640" height="480" style="display:none"></canvas>',
    `shown.width = W; shown.height = H;
      c = shown.getContext('2d', { alpha: false, desynchronized: true });
      c.imageSmoothingQuality = 'low';
      hidden = document.querySelectorAll('canvas')[1];
      s = hidden.getContext('2d', { alpha: false });
      big = new OffscreenCanvas(640 * K, 480 * K);
      b = big.getContext('2d', { alpha: false });
      b.imageSmoothingEnabled = false;`,
    `s.putImageData(new ImageData(pixels.subarray(y * 2560, (y + h) * 2560), 640, h), 0, y, x, 0, w, h);
      b.drawImage(hidden, 0, y, 640, h, 0, y * K, 640 * K, h * K);
      var top = Math.floor((y * H) / 480), end = Math.min(H, Math.ceil(((y + h) * H) / 480) + 1);
      c.drawImage(big, 0, (top * 480 * K) / H, 640 * K, ((end - top) * 480 * K) / H, 0, top, W, end - top);`
  ),
});

async function main() {
  const site = await serve(positionals[0]);
  const recorded = await recordUploads(site.url);
  const pages = ways(recorded.frames);
  const names = Object.keys(pages);
  const served = await serve(positionals[0], { ...referencePages, ...pages });
  const rounds = Number(options.rounds);
  for (const size of pictureSizes.filter((s) => !options.size || s.name === options.size)) {
    // Where the game's page puts its picture at this size.
    const probe = await launch();
    const opened = await fresh(probe, { viewport: size.viewport });
    await opened.page.goto(`${site.url}?time=43200`, { waitUntil: 'load' });
    await sleep(1500);
    const query = await pictureQuery(opened.page);
    await probe.close();
    const ratios = Object.fromEntries(names.map((n) => [n, []]));
    for (let round = 0; round < rounds; ++round) {
      const browsers = await Promise.all([launch(), ...names.map(() => launch())]);
      try {
        const tabs = await Promise.all(browsers.map((b) => fresh(b, { viewport: size.viewport })));
        await Promise.all(
          ['repaint.html', ...names].map((n, i) => tabs[i].page.goto(`${served.url}${n}${query}`))
        );
        await sleep(2000);
        const [repaint, ...each] = await cpuOver(browsers, 4000);
        const errors = tabs
          .flatMap((t) => t.log.errors)
          .filter((e) => !e.startsWith('Failed to load'));
        if (errors.length) throw new Error(errors.join('\n'));
        each.forEach((cpu, i) => ratios[names[i]].push(cpu / repaint));
        console.log(
          `${size.name} round ${round + 1}: repainting page ${(100 * repaint).toFixed(1)} % of a core; ` +
            names.map((n, i) => `${n} ${(each[i] / repaint).toFixed(2)}`).join(', ')
        );
      } finally {
        await Promise.all(browsers.map((b) => b.close()));
      }
    }
    console.log(
      `${size.name}: medians of ${rounds} rounds, x the repainting page: ` +
        names.map((n) => `${n} ${median(ratios[n]).toFixed(2)}`).join(', ')
    );
  }
  process.exit(0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
