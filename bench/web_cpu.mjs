// The browser edition's processor time, one build against another: each site in a headless
// Chromium of its own, both on the idle title and then racing at speed 10 at twice the
// picture's size at the same time, each browser measured over the same seconds. What else
// the machine does then weighs on both alike, which measuring one after the other does not
// give on a shared machine. Prints each window and the ratio of B to A.
// Usage: node bench/web_cpu.mjs SITE_A SITE_B [--rounds N]   (SITE_B may be SITE_A again,
// which shows the noise). Needs puppeteer-core, which tests/web/build_site.sh installs.
import { parseArgs } from 'node:util';
import { cpuOver, fresh, launch, serve, sleep } from '../tests/web/support.mjs';

const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: { rounds: { type: 'string', default: '4' } },
});
if (positionals.length !== 2) {
  console.error('usage: node bench/web_cpu.mjs SITE_A SITE_B [--rounds N]');
  process.exit(2);
}

const viewport = { width: 1280, height: 992 };
const racing = (page) =>
  page.evaluate(() => {
    const at = document.getElementById('screen').getContext('2d').getImageData(5, 5, 1, 1).data;
    return at[0] === 170 && at[1] === 170 && at[2] === 170; // the race's grey frame
  });

async function startRace(page) {
  await page.keyboard.press('Enter');
  await sleep(300);
  for (let i = 0; i < 21; ++i) {
    // speed 3 to 10, three presses a step
    await page.keyboard.press('ArrowUp');
    await sleep(25);
  }
  await sleep(100);
}

async function main() {
  const urls = [];
  for (const site of positionals) urls.push((await serve(site)).url);
  const browsers = await Promise.all(urls.map(() => launch()));
  const windows = { title: [[], []], race: [[], []] };
  try {
    for (let round = 0; round < Number(options.rounds); ++round) {
      const pages = await Promise.all(
        browsers.map(async (browser, i) => {
          const opened = await fresh(browser, { viewport });
          await opened.page.goto(`${urls[i]}?time=43200`, { waitUntil: 'load' });
          return opened;
        })
      );
      await sleep(5000); // the start's work (compiling the module again, optimised) done
      (await cpuOver(browsers, 6000)).forEach((cpu, i) => windows.title[i].push(cpu));
      for (let race = 0; race < 3; ++race) {
        await Promise.all(pages.map(({ page }) => startRace(page)));
        const cpu = await cpuOver(browsers, 2000);
        const raced = await Promise.all(pages.map(({ page }) => racing(page)));
        // A window counts when both raced throughout; a race lost meanwhile waits for its key.
        if (raced.every(Boolean)) cpu.forEach((c, i) => windows.race[i].push(c));
        await Promise.all(
          pages.map(async ({ page }, i) => {
            if (!raced[i]) await sleep(4500);
            await page.keyboard.press(raced[i] ? 'Escape' : ' ');
          })
        );
        await sleep(600);
      }
      await Promise.all(pages.map(({ close }) => close()));
    }
  } finally {
    await Promise.all(browsers.map((browser) => browser.close()));
  }
  const sum = (values) => values.reduce((a, b) => a + b, 0);
  const percent = (values) => values.map((v) => (100 * v).toFixed(1)).join(' ');
  for (const [name, [a, b]] of Object.entries(windows)) {
    console.log(`${name}: A ${percent(a)} % of a core`);
    console.log(`${name}: B ${percent(b)} % of a core`);
    console.log(
      `${name}: B / A ${(sum(b) / sum(a)).toFixed(3)} over ${a.length} windows, ` +
        `each ${b.map((v, i) => (v / a[i]).toFixed(2)).join(' ')}`
    );
  }
  process.exit(0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
