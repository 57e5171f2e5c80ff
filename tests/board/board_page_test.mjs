// The board's page in the system's headless Chromium: the best races as text (a name with
// markup in it shows as those characters), and Watch opens the game's page at
// /play/#replay=…, which plays the race and shows it verified.
//   node board_page_test.mjs --url http://127.0.0.1:PORT/ --html-name NAME --time 0:57.89 [--shots DIR]
import { parseArgs } from 'node:util';
import { check, fresh, keepShots, launch, run, shot, waitFor } from '../web/support.mjs';

const { values: args } = parseArgs({
  options: {
    url: { type: 'string' },
    'html-name': { type: 'string' },
    time: { type: 'string' },
    shots: { type: 'string' },
  },
});

async function main() {
  keepShots(args.shots);
  const browser = await launch();
  try {
    const { page, log, close } = await fresh(browser, { viewport: { width: 1000, height: 700 } });
    await page.goto(args.url);
    const rows = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('#races tr')].map((tr) =>
          [...tr.children].map((td) => td.textContent)
        )
      );
    check(
      await waitFor(async () => (await rows()).length >= 2, 10000),
      'the board lists its races'
    );
    const shown = await rows();
    console.log(JSON.stringify(shown));
    check(
      shown.some((r) => r[1] === args['html-name']),
      'a name with markup shows as its characters'
    );
    const made = await page.evaluate(
      () => document.querySelectorAll('#races td > :not(button)').length
    );
    check(made === 0, 'and is no markup: no element made from it');
    const ann = shown.findIndex((r) => r[1] === 'Ann');
    check(
      ann >= 0 && shown[ann][2] === args.time && shown[ann][0] === '1',
      `Ann's race first, ${args.time}`
    );
    await shot(page, 'board-page');

    await page.evaluate(
      (i) => document.querySelectorAll('#races tr')[i].querySelector('button').click(),
      ann
    );
    check(
      await waitFor(
        () =>
          page.evaluate(
            () =>
              (location.pathname.endsWith('/play/') && location.hash === '') ||
              location.hash.startsWith('#replay=')
          ),
        10000
      ),
      'Watch opens /play/#replay=…'
    );
    const line = async () =>
      page.evaluate(() => {
        const l = document.getElementById('replay-line');
        return l && !l.hidden ? l.textContent : '';
      });
    const verified = await waitFor(
      async () => (await line()).startsWith(`verified: ${args.time}`),
      30000
    );
    check(
      verified,
      `the game's page plays it and shows "verified: ${args.time}" ("${await line()}")`
    );
    await shot(page, 'board-watch');
    check(log.errors.length === 0, `no errors in the pages (${log.errors.slice(0, 3)})`);
    await close();
  } finally {
    await browser.close();
  }
}

run(main);
