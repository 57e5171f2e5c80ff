// Replays in the browser edition: a corpus replay opened as a link verifies and plays, with
// its verified time beside the picture, until Esc gives the game back; links that do not
// verify say so and offer the game; a race won in the page gets Watch and Share, and Share's
// link plays in another profile and verifies on the desktop. Runs the system's headless
// Chromium on the site served on 127.0.0.1; with --shots DIR it keeps screenshots there.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import {
  check,
  fresh,
  keepShots,
  keyDown,
  launch,
  loseScreen,
  run,
  serve,
  shot,
  sleep,
  startPilot,
  stopPilot,
  titleMenu,
  waitFor,
  winRace,
} from './support.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' },
    game: { type: 'string' }, // the native roadrumbler
    replays: { type: 'string' }, // the corpus
    shots: { type: 'string' },
  },
});

const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

// What the desktop says of a replay's bytes: its exit status and its line.
function verifyNatively(bytes, work) {
  const file = path.join(work, `link-${Date.now()}.replay`);
  fs.writeFileSync(file, bytes);
  const verified = spawnSync(args.game, ['--verify', file], { encoding: 'utf8' });
  return { status: verified.status, line: (verified.stdout + verified.stderr).trim() };
}

// The line beside the picture, as the page shows it, and whether it keeps off the picture's
// dashboard (its top 64 rows).
const replayLine = (page) =>
  page.evaluate(() => {
    const line = document.getElementById('replay-line');
    if (!line || line.hidden) return null;
    const picture = document.getElementById('picture').getBoundingClientRect();
    const below =
      line.getBoundingClientRect().top >= picture.top + (picture.height * 64) / 480 - 0.5;
    return { text: line.textContent, role: line.getAttribute('role'), below };
  });

// The car's red on its row: the race is on the canvas.
const racing = (page) =>
  page.evaluate(() => {
    const row = document
      .getElementById('screen')
      .getContext('2d')
      .getImageData(0, 330, 640, 1).data;
    for (let x = 0; x < 640; ++x)
      if (row[4 * x] === 170 && row[4 * x + 1] === 0 && row[4 * x + 2] === 0) return true;
    return false;
  });

// What the page keeps in its storage, and when, against the moment the win screen first
// reaches the canvas: each write with whether the canvas showed the win screen then.
function watchKeeping() {
  window.__writes = [];
  window.__winShown = null;
  const winShows = () => {
    const screen = document.getElementById('screen');
    if (!screen) return false;
    const context = screen.getContext('2d');
    const white = context.getImageData(175, 75, 1, 1).data,
      black = context.getImageData(125, 75, 1, 1).data;
    return white.slice(0, 3).join() === '255,255,255' && black.slice(0, 3).join() === '0,0,0';
  };
  const set = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    set.call(this, key, value);
    if (key.startsWith('roadrumbler.'))
      window.__writes.push({
        key,
        length: value.length,
        at: performance.now(),
        winShowing: winShows(),
      });
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    if (window.__winShown === null && this.canvas.id === 'screen' && winShows())
      window.__winShown = performance.now();
  };
}

// The clipboard as the page writes it; `__refuse` makes it refuse, as a browser may.
function clipboard() {
  window.__copied = null;
  window.__refuse = false;
  Object.defineProperty(navigator, 'clipboard', {
    value: {
      writeText: (text) =>
        window.__refuse
          ? Promise.reject(new DOMException('denied', 'NotAllowedError'))
          : ((window.__copied = text), Promise.resolve()),
    },
  });
}

async function main() {
  const { server, url } = await serve(args.site);
  const browser = await launch(['--autoplay-policy=no-user-gesture-required']);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'roadrumbler-replays-'));
  keepShots(args.shots);
  // Opens a link; gives the line beside the picture once it shows, and whether the race
  // then runs on the canvas.
  async function open(page, link) {
    await page.goto(link, { waitUntil: 'load' });
    await waitFor(async () => (await replayLine(page)) !== null, 10000);
    const line = await replayLine(page);
    const plays = await waitFor(() => racing(page), 5000);
    return { line, plays };
  }
  try {
    // A corpus race as a link: verified, played at its pace, and Esc gives the game back.
    {
      const bytes = fs.readFileSync(path.join(args.replays, 'won-in-a-minute.replay'));
      const desktop = verifyNatively(bytes, work);
      const time = /^won (\d+:\d\d\.\d\d)/.exec(desktop.line)?.[1];
      const { page, log, close } = await fresh(browser, { scripts: [[clipboard]] });
      const link = `${url}#replay=${base64url(bytes)}`;
      const { line, plays } = await open(page, link);
      check(
        time &&
          line?.text.split(' \u00b7 ')[0] === `verified: ${time}` &&
          line.role === 'status' &&
          line.below &&
          plays,
        `won-in-a-minute.replay as a link (${link.length} characters): "${line?.text.split(' \u00b7 ')[0]}" (the desktop: ` +
          `"${desktop.line}"), below the dashboard (${line?.below}), the race on the canvas`
      );
      await sleep(1500);
      const file = await shot(page, 'replay-verified');
      if (file) console.log(`     screenshot: ${file}`);
      // The game's keys do nothing: the race goes on as recorded.
      const before = await page.evaluate(() => location.hash.length);
      await keyDown(page, 'ArrowLeft');
      await keyDown(page, 'Enter');
      await sleep(300);
      const still = (await racing(page)) && (await replayLine(page)) !== null;
      await keyDown(page, 'Escape');
      const back = await waitFor(
        async () => (await titleMenu(page)) && (await replayLine(page)) === null,
        5000
      );
      const hash = await page.evaluate(() => location.hash);
      check(
        before > 0 && still && back && hash === '',
        `Esc ends the replay: the title screen, the line gone, the fragment dropped ("${hash}")`
      );
      check(log.errors.length === 0, `no errors ${JSON.stringify(log.errors)}`);
      await close();
    }

    // Links that do not verify: each says why, then the title screen plays.
    {
      const good = fs.readFileSync(path.join(args.replays, 'won-in-a-minute.replay'));
      const flipped = Buffer.from(good);
      flipped[flipped.length - 20] ^= 1; // within the stream's hashes
      const random = Buffer.from(Array.from({ length: 600 }, (_, i) => (i * 7919 + 13) & 255));
      const cases = [
        {
          name: 'tampered',
          fragment: base64url(flipped),
          why: /^This link does not verify: its race \(won \d+:\d\d\.\d\d, speed \d+, hits \d+\) does not reproduce: it differs from frame \d+\. Here is the game\.$/,
          desktop: 1,
          bytes: flipped,
        },
        {
          name: 'cut short',
          fragment: base64url(good.subarray(0, good.length - 100)),
          why: /^This link does not verify: damaged replay: cut short\./,
          desktop: 2,
          bytes: good.subarray(0, good.length - 100),
        },
        {
          name: 'random bytes',
          fragment: base64url(random),
          why: /^This link does not verify: not a replay: no replay header/,
          desktop: 2,
          bytes: random,
        },
        {
          name: 'not base64url',
          fragment: 'a%20b!',
          why: /^This link does not verify: damaged replay: not base64url\./,
        },
        { name: 'empty', fragment: '', why: /^This link does not verify: it is empty\./ },
      ];
      for (const c of cases) {
        const { page, log, close } = await fresh(browser, { scripts: [[clipboard]] });
        await page.goto(`${url}#replay=${c.fragment}`, { waitUntil: 'load' });
        await waitFor(async () => (await replayLine(page)) !== null, 10000);
        const line = await replayLine(page);
        const game = await waitFor(() => titleMenu(page), 5000);
        const desktop = c.bytes ? verifyNatively(c.bytes, work) : null;
        check(
          c.why.test(line?.text ?? '') &&
            line.role === 'alert' &&
            game &&
            (!desktop || desktop.status === c.desktop),
          `${c.name}: "${line?.text}", then the game${desktop ? `; the desktop: ${desktop.status}, "${desktop.line}"` : ''}`
        );
        if (c.name === 'tampered') await shot(page, 'replay-tampered');
        check(log.errors.length === 0, `${c.name}: no errors ${JSON.stringify(log.errors)}`);
        await close();
      }
    }

    // A race won, and the tab closed on its win screen while the tune plays: the replay and
    // then the record were kept before the win screen reached the canvas, and the next visit
    // finds both, with Watch, which plays the race verified.
    {
      const profile = await fresh(browser, { scripts: [[watchKeeping]] });
      const { page } = profile;
      await page.goto(url, { waitUntil: 'load' });
      await waitFor(() => titleMenu(page), 10000);
      await startPilot(page);
      const won = await waitFor(
        async () =>
          (await page.evaluate(() => window.__winShown !== null)) || (await loseScreen(page)),
        150000
      );
      await stopPilot(page);
      await sleep(1000);
      await shot(page, 'replay-win-screen');
      const kept = await page.evaluate(() => ({
        writes: window.__writes,
        shown: window.__winShown,
      }));
      await page.close();
      const writes = kept.writes.map(
        (w) =>
          `${w.key.replace(/\.\d{8}-\d{6}-won\.replay$/, '.NAME')}${w.winShowing ? ' (win screen shown)' : ''}`
      );
      const ahead = kept.writes.length ? kept.shown - kept.writes[kept.writes.length - 1].at : NaN;
      check(
        won &&
          kept.shown !== null &&
          JSON.stringify(writes) ===
            JSON.stringify(['roadrumbler.replay.NAME', 'roadrumbler.records']) &&
          ahead >= 0,
        `the race won: its replay, then its record, kept ${ahead.toFixed(1)} ms before the win screen reached the canvas ${JSON.stringify(writes)}`
      );

      const next = await profile.context.newPage();
      await next.goto(url, { waitUntil: 'load' });
      await waitFor(() => titleMenu(next), 10000);
      const stored = await next.evaluate(() => ({
        records: localStorage.getItem('roadrumbler.records'),
        replays: Object.keys(localStorage).filter((k) => k.startsWith('roadrumbler.replay.')),
        buttons: Array.from(document.querySelectorAll('#records button'), (b) => b.textContent),
      }));
      const [time, , , , name] = (stored.records ?? '').trim().split('\n').pop().split('\t');
      const bytes =
        name && (await next.evaluate((k) => localStorage.getItem(k), `roadrumbler.replay.${name}`));
      const desktop = bytes ? verifyNatively(Buffer.from(bytes, 'base64url'), work) : null;
      check(
        JSON.stringify(stored.replays) === JSON.stringify([`roadrumbler.replay.${name}`]) &&
          JSON.stringify(stored.buttons) === '["Watch","Share"]' &&
          desktop?.status === 0 &&
          desktop.line.startsWith(`won ${time},`),
        `the next visit: the record of ${time} and its replay ${name}, with Watch and Share; roadrumbler --verify: "${desktop?.line}"`
      );
      if (await next.$('#records-box:not([open]) summary'))
        await next.click('#records-box summary');
      await next.click('#records button:nth-of-type(1)');
      await waitFor(async () => (await replayLine(next))?.role === 'status', 10000);
      const watched = await replayLine(next);
      check(
        watched?.text.startsWith(`verified: ${time} \u00b7 `) &&
          (await waitFor(() => racing(next), 5000)),
        `Watch plays it: "${watched?.text.split(' \u00b7 ')[0]}"`
      );
      await profile.close();
    }

    // A race won in the page: kept with its replay, watched, shared, and the shared link
    // played in another profile and verified on the desktop. The page holds replays already,
    // over the bound with the new one: the oldest goes, but never one of the best five's.
    {
      const { page, log, close } = await fresh(browser, { scripts: [[clipboard], [watchKeeping]] });
      const slow = '20260101-100000-won.replay';
      const old = (n) => `20250101-00000${n}-won.replay`;
      await page.evaluateOnNewDocument(
        (slow, olds) => {
          if (sessionStorage.getItem('set')) return;
          sessionStorage.setItem('set', 1);
          localStorage.setItem(
            'roadrumbler.records',
            `time\tdate\tspeed\thits\n9:00.00\t2026-01-01 10:00:00\t3\t0\t${slow}\n`
          );
          localStorage.setItem(`roadrumbler.replay.${slow}`, 'A'.repeat(1000));
          for (const name of olds)
            localStorage.setItem(`roadrumbler.replay.${name}`, 'A'.repeat(220000));
        },
        slow,
        [1, 2, 3, 4, 5].map(old)
      );
      await page.goto(url, { waitUntil: 'load' });
      await waitFor(() => titleMenu(page), 10000);
      const won = await winRace(page);
      await shot(page, 'replay-won');
      const row = await page.evaluate(() => {
        const table = document.getElementById('records');
        return {
          text: table.textContent,
          buttons: Array.from(table.querySelectorAll('button'), (b) => b.textContent),
        };
      });
      const time = /^\s+1\s+(\d+:\d\d\.\d\d)/m.exec(row.text)?.[1];
      const stored = await page.evaluate(() => {
        const keys = Object.keys(localStorage)
          .filter((k) => k.startsWith('roadrumbler.replay.'))
          .sort();
        const size = keys.reduce((sum, k) => sum + localStorage.getItem(k).length, 0);
        return { keys, size, records: localStorage.getItem('roadrumbler.records') };
      });
      const name = /\t(\d{8}-\d{6}-won\.replay)$/.exec(
        stored.records.trim().split('\n').pop()
      )?.[1];
      const expected = [2, 3, 4, 5]
        .map(old)
        .concat([slow, name])
        .map((n) => `roadrumbler.replay.${n}`)
        .sort();
      check(
        won && time && name && JSON.stringify(row.buttons) === '["Watch","Share","Watch","Share"]',
        `a race won in ${time}: Watch and Share beside it and beside the race kept before, its replay named in its record (${name})`
      );
      // Kept at the win, then once the win screen played its tune, with the tune's frames.
      const replayWrites = () =>
        page.evaluate(
          (key) => window.__writes.filter((w) => w.key === key).map((w) => w.length),
          `roadrumbler.replay.${name}`
        );
      await waitFor(async () => (await replayWrites()).length >= 2, 8000);
      const writes = await replayWrites();
      check(
        writes.length === 2 && writes[1] > writes[0],
        `its replay kept at the win, then with the win screen and its tune: ${JSON.stringify(writes)} characters`
      );
      check(
        JSON.stringify(stored.keys) === JSON.stringify(expected) && stored.size <= 1 << 20,
        `the replays within their bound: the oldest dropped, the best five's kept (${stored.size} characters, ${JSON.stringify(stored.keys.map((k) => k.slice(19)))})`
      );

      // Share: the link on the clipboard; where the clipboard refuses, shown to copy. The
      // records open under their name first, as a player opens them.
      if (await page.$('#records-box:not([open]) summary'))
        await page.click('#records-box summary');
      await shot(page, 'replay-buttons');
      await page.click('#records button:nth-of-type(2)');
      await waitFor(() => page.evaluate(() => window.__copied !== null), 3000);
      const link = await page.evaluate(() => window.__copied);
      const fragment = /#replay=([A-Za-z0-9_-]+)$/.exec(link ?? '')?.[1];
      check(
        link?.startsWith(url) && fragment && link.length < 6 * 1024,
        `Share copies a link of ${link?.length} characters (< 6 KB), the replay base64url in its fragment`
      );
      await page.evaluate(() => {
        window.__refuse = true;
      });
      await page.click('#records button:nth-of-type(2)');
      await waitFor(
        () => page.evaluate(() => document.querySelector('#replay-line input') !== null),
        3000
      );
      const offered = await page.evaluate(
        () => document.querySelector('#replay-line input')?.value
      );
      check(offered === link, 'a clipboard that refuses: the link is shown to copy');

      // Watch: the same race played in the page, verified.
      await page.click('#records button:nth-of-type(1)');
      await waitFor(async () => (await replayLine(page))?.role === 'status', 10000);
      const watched = await replayLine(page);
      check(
        watched?.text.startsWith(`verified: ${time} \u00b7 `) &&
          (await waitFor(() => racing(page), 5000)),
        `Watch plays the race in the page: "${watched?.text.split(' \u00b7 ')[0]}"`
      );
      await keyDown(page, 'Escape');
      check(await waitFor(() => titleMenu(page), 5000), 'and Esc gives the game back');
      check(log.errors.length === 0, `no errors ${JSON.stringify(log.errors)}`);
      await close();

      // The shared link in another profile, and its bytes on the desktop.
      const other = await fresh(browser, { scripts: [[clipboard]] });
      const { line, plays } = await open(other.page, link);
      check(
        line?.text.startsWith(`verified: ${time} \u00b7 `) && plays,
        `the shared link in a fresh profile: "${line?.text.split(' \u00b7 ')[0]}", the race on the canvas`
      );
      const desktop = verifyNatively(Buffer.from(fragment, 'base64url'), work);
      check(
        desktop.status === 0 && desktop.line.startsWith(`won ${time},`),
        `roadrumbler --verify on the link's bytes: ${desktop.status}, "${desktop.line}"`
      );
      check(other.log.errors.length === 0, `no errors ${JSON.stringify(other.log.errors)}`);
      await other.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

run(main);
