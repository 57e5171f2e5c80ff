// The page and the records board, in the system's headless Chromium: the page a board serves
// at /play/ finds it, a race won there is sent (the name asked once), its rank shows under
// the records, the Board view lists it and Watch plays it; the same page served elsewhere,
// with no board, shows nothing of one and sends no request.
import { parseArgs } from 'node:util';
import {
  check,
  fresh,
  keepShots,
  launch,
  run,
  serve,
  shot,
  sleep,
  titleMenu,
  waitFor,
  winRace,
} from './support.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' }, // the built site, served without a board
    board: { type: 'string' }, // the board's address, serving the same site at /play/
    shots: { type: 'string' },
  },
});

const text = (page, id) =>
  page.evaluate((id) => document.getElementById(id)?.textContent ?? null, id);
const buttons = (page, selector) =>
  page.evaluate((s) => Array.from(document.querySelectorAll(s), (b) => b.textContent), selector);

async function main() {
  const { server, url } = await serve(args.site);
  const browser = await launch(['--autoplay-policy=no-user-gesture-required']);
  keepShots(args.shots);
  const board = new URL(args.board).href;
  try {
    // No board: the page as it was, and every request its own files'.
    {
      const { page, log, close } = await fresh(browser);
      const asked = [];
      page.on('request', (r) => asked.push(new URL(r.url()).pathname));
      await page.goto(url, { waitUntil: 'load' });
      await waitFor(() => titleMenu(page), 10000);
      const won = await winRace(page);
      await sleep(500);
      const shown = await buttons(page, '#records-panel button');
      check(
        won && !shown.includes('Board') && !shown.includes('Send to the board'),
        `served without a board: no Board view, no Send (${JSON.stringify(shown)})`
      );
      const files = new Set([
        '/',
        '/roadrumbler.js',
        '/roadrumbler.wasm',
        '/service_worker.js',
        '/manifest.webmanifest',
        '/icon-32.png',
        '/icon-192.png',
        '/icon-512.png',
        '/index.html',
      ]);
      const others = asked.filter((p) => !files.has(p));
      check(others.length === 0, `and no request but its own files (${JSON.stringify(others)})`);
      check(log.errors.length === 0, `no errors ${JSON.stringify(log.errors)}`);
      await close();
    }

    // Served by the board: a race won, sent, ranked, listed and watched.
    {
      const { page, log, close } = await fresh(browser);
      const prompts = [];
      page.on('dialog', (dialog) => {
        prompts.push(dialog.message());
        // A name the board's rules refuse first, then one they take.
        dialog.accept(prompts.length === 1 ? '<b>Ann</b>' : "Ann O'Neil");
      });
      await page.goto(`${board}play/`, { waitUntil: 'load' });
      await waitFor(() => titleMenu(page), 10000);
      const found = await waitFor(
        async () => (await buttons(page, '#records-tools button')).includes('Board'),
        5000
      );
      check(found, "the page at the board's /play/ finds the board");
      const won = await winRace(page);
      if (await page.$('#records-box:not([open]) summary'))
        await page.click('#records-box summary');
      await waitFor(async () => (await buttons(page, '#records button')).length === 3, 2000);
      const row = await buttons(page, '#records button');
      check(
        won && JSON.stringify(row) === '["Watch","Share","Send to the board"]',
        `a race won: Send to the board beside Watch and Share (${JSON.stringify(row)})`
      );
      await page.click('#records .board-send');
      const ranked = await waitFor(
        async () => /^On the board: \d+(st|nd|rd|th)/.test((await text(page, 'board-line')) ?? ''),
        30000
      );
      const line = await text(page, 'board-line');
      check(
        ranked && prompts.length === 2,
        `sent: "${line}", the name asked until the board's rules took it (${prompts.length} prompts)`
      );
      await shot(page, 'board-ranked');

      // Sent again: the same race, the name remembered.
      await page.click('#records .board-send');
      await sleep(300);
      const again = await waitFor(async () => (await text(page, 'board-line')) === line, 30000);
      check(
        again && prompts.length === 2,
        `sent again: the same answer, no name asked (${await text(page, 'board-line')})`
      );

      await page.click('#board-view');
      const listed = await waitFor(
        async () => /Ann O'Neil/.test((await text(page, 'board-table')) ?? ''),
        10000
      );
      const table = await text(page, 'board-table');
      check(listed, `the Board view lists the race: ${JSON.stringify(table)}`);
      await shot(page, 'board-view');
      const mine = await page.evaluate(() => {
        const table = document.getElementById('board-table');
        let line = '';
        for (const node of table.childNodes) {
          if (node.nodeType === Node.TEXT_NODE) line = node.textContent;
          else if (/Ann O'Neil/.test(line))
            return Array.from(table.querySelectorAll('button')).indexOf(node);
        }
        return -1;
      });
      await page.evaluate((i) => document.querySelectorAll('#board-table button')[i].click(), mine);
      const watched = await waitFor(
        async () => /^verified: /.test((await text(page, 'replay-line')) ?? ''),
        15000
      );
      check(watched, `Watch plays it: "${await text(page, 'replay-line')}"`);
      await shot(page, 'board-watch');
      check(log.errors.length === 0, `no errors ${JSON.stringify(log.errors)}`);
      await close();
    }
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
