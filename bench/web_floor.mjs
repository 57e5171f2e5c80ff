// How much of a race's browser CPU the picture costs at each window of pictureSizes, against
// the repainting reference page and against a page that uploads only the race's rectangles
// (tests/web/picture_cost.mjs). With --against OTHER another build of the site races beside
// it. Prints each round and each size's medians with their budgets.
// Usage: node bench/web_floor.mjs SITE [--rounds N] [--against OTHER] [--size NAME]. Needs
// puppeteer-core, which tests/web/build_site.sh installs.
import { parseArgs } from 'node:util';
import { raceCostAtSizes, recordUploads } from '../tests/web/picture_cost.mjs';
import { pictureSizes, serve } from '../tests/web/support.mjs';

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    rounds: { type: 'string', default: '3' },
    against: { type: 'string' },
    size: { type: 'string' },
  },
});
if (positionals.length !== 1) {
  console.error(
    'usage: node bench/web_floor.mjs SITE [--rounds N] [--against OTHER] [--size NAME]'
  );
  process.exit(2);
}

async function main() {
  const site = await serve(positionals[0]);
  const other = options.against && (await serve(options.against));
  const recorded = await recordUploads(site.url);
  console.log(
    `recorded: ${recorded.frames.length} frames in 6 s, ${recorded.tones} tones; each frame's changes span ` +
      `${recorded.rows.toFixed(0)} rows on average`
  );
  const results = await raceCostAtSizes(positionals[0], site.url, recorded.frames, {
    rounds: Number(options.rounds),
    against: other && other.url,
    log: console.log,
    sizes: pictureSizes.filter((s) => !options.size || s.name === options.size),
  });
  for (const r of results)
    console.log(
      `${r.name}: median of ${r.rounds} rounds: the race ${r.race.toFixed(2)} x the repainting page (<= 0.6), ` +
        `${r.floor.toFixed(2)} x the uploads alone (<= 1.25); the uploads alone ${r.uploads.toFixed(2)}` +
        `${other ? `; this build / the other ${r.against.toFixed(2)}` : ''}`
    );
  process.exit(0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
