#!/usr/bin/env python3
"""The board under faults, against a real PostgreSQL:
  board_faults_test.py BOARD_BINARY MAKE_CLOCK_REPLAYS CORPUS_FOLDER CASE
CASE is one of:
  kill     a worker killed with SIGKILL mid-race: another judges it after the lease, once
  restart  PostgreSQL stopped and started during a stream of uploads: every upload answered
           2xx is there afterwards, none twice, the others got 503, and the front answers
           2xx again within 5 s of the database's return
  scale    two fronts and four workers on one database serving the same board"""
import json
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from board_support import (Board, Cluster, check, finish, request, until, upload,  # noqa: E402
                           wait_judged)

binary, make_replays, corpus, case = sys.argv[1:5]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def variants(cluster, count):
    folder = os.path.join(cluster.dir, "variants")
    os.mkdir(folder)
    subprocess.run([make_replays, folder, str(count)], check=True)
    return [read(os.path.join(folder, f"variant-{i}.replay")) for i in range(count)]


def kill_case(cluster, board):
    port = board.front()
    # This worker holds each race for 5 s before its verdict: killed in the middle of one.
    doomed = board.worker("--lease", "1", "--linger-ms", "5000")
    race = read(os.path.join(corpus, "won-in-a-minute.replay"))
    race_id = json.loads(upload(port, "Ann", race)[2])["id"]
    deadline = time.time() + 5
    while time.time() < deadline and cluster.sql(
            "SELECT count(*) FROM jobs WHERE lease_token IS NOT NULL") != [["1"]]:
        time.sleep(0.02)
    check(cluster.sql("SELECT count(*) FROM jobs WHERE lease_until > now()") == [["1"]],
          "the first worker took the race")
    doomed.send_signal(signal.SIGKILL)
    doomed.wait()
    check(cluster.sql(f"SELECT state FROM races WHERE id = '{race_id}'") == [["queued"]],
          "killed mid-race: no verdict yet")
    started = time.time()
    board.worker("--lease", "1")
    judged = wait_judged(cluster, [race_id], 10)
    took = time.time() - started
    check(judged and took < 5, f"another worker judged it after the lease ({took:.1f} s)")
    row = cluster.sql(f"SELECT r.state, r.verdicts FROM races r WHERE id = '{race_id}'")
    check(row == [["verified", "1"]], f"verified once ({row})")
    got = json.loads(request(port, "GET", "/api/races/" + race_id)[2])
    check(got["state"] == "verified" and got["time"] == 5789, "the front tells the verdict")


def restart_case(cluster, board):
    port = board.front("--uploads-per-minute", "0")
    # A race taken when the database went away is taken again once its lease is over.
    for _ in range(4):
        board.worker("--lease", "2")
    races = variants(cluster, 2000)
    # (index, status, body, Retry-After, sent, answered), the times on the monotonic clock
    answers = []
    stop = threading.Event()

    def stream(offset, step):
        i = offset
        while not stop.is_set() and i < len(races):
            sent = time.monotonic()
            try:
                got = upload(port, f"Racer {i % 7}", races[i])
                answers.append((i, got[0], got[2], got[1].get("retry-after"), sent, time.monotonic()))
            except OSError as e:
                answers.append((i, None, str(e).encode(), None, sent, time.monotonic()))
            i += step
            time.sleep(0.02)

    def sent_since(moment, statuses=None):
        return [a for a in list(answers) if a[4] > moment and (statuses is None or a[1] in statuses)]

    started = time.monotonic()
    threads = [threading.Thread(target=stream, args=(k, 4)) for k in range(4)]
    for t in threads:
        t.start()
    # Each phase lasts until the uploads it needs were answered, however slow the machine:
    # the stream under way, the database down for at least 2 s and refusing uploads sent
    # while it is, then back and taking them again.
    until(lambda: len(sent_since(started, (200, 202))) >= 60, 30)
    cluster.stop("fast")
    stopped = time.monotonic()
    down = cluster.run("pg_ctl", "-D", cluster.data, "status", check=False).returncode == 3
    check(down, "the database stopped")
    until(lambda: time.monotonic() - stopped >= 2.0 and len(sent_since(stopped)) >= 8, 30)
    # The outage ends here: the database takes connections a moment before pg_ctl has seen
    # it ready and returned.
    restarting = time.monotonic()
    cluster.start()
    back = time.monotonic()
    until(lambda: len(sent_since(back, (200, 202))) >= 50, 30)
    stop.set()
    for t in threads:
        t.join()

    ok = [a for a in answers if a[1] in (200, 202)]
    refused = [a for a in answers if a[1] == 503]
    other = [a for a in answers if a[1] not in (200, 202, 503)]
    check(len(ok) > 100 and len(refused) > 0, f"uploads answered: {len(ok)} 2xx, {len(refused)} 503")
    check(not other, f"every other upload got 503 ({[(a[1], a[2][:60]) for a in other[:3]]})")
    check(all(a[3] for a in refused), "every 503 with Retry-After")
    # Sent after the database had stopped and answered before it was started again.
    during = [a for a in answers if a[4] > stopped and a[5] < restarting]
    taken = [a for a in during if a[1] in (200, 202)]
    check(bool(during) and not taken,
          f"no 2xx while the database was down ({len(taken)} of the {len(during)} uploads sent then)")
    first_back = min((a[5] for a in ok if a[5] > restarting), default=None)
    after = None if first_back is None else max(0.0, first_back - back)
    check(after is not None and after <= 5,
          f"2xx again {None if after is None else round(after, 2)} s after the database's return")
    ids = {json.loads(a[2])["id"] for a in ok}
    check(len({a[0] for a in ok}) == len(ids), "each 2xx upload its own race")
    stored = {r[0] for r in cluster.sql("SELECT id FROM races")}
    check(ids <= stored, f"every upload answered 2xx is there ({len(ids - stored)} missing)")
    count = cluster.sql("SELECT count(*), count(DISTINCT id) FROM races")[0]
    check(count[0] == count[1], "none twice")
    check(wait_judged(cluster, ids, 30), "all judged once the database is back")
    check(cluster.sql("SELECT count(*) FROM races WHERE verdicts <> 1") == [["0"]],
          "each judged exactly once")


def scale_case(cluster, board):
    fronts = [board.front("--uploads-per-minute", "0") for _ in range(2)]
    for _ in range(4):
        board.worker()
    races = variants(cluster, 400)
    corpus_wins = ["won-in-a-minute", "won-across-midnight", "won-with-4-hits", "won-at-the-start-speed"]
    answers = []

    def send(k):
        for i in range(k, len(races), 8):
            answers.append(upload(fronts[i % 2], f"Racer {i % 5}", races[i])[0])

    threads = [threading.Thread(target=send, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for i, race in enumerate(corpus_wins):
        answers.append(upload(fronts[i % 2], f"Winner {i}", read(os.path.join(corpus, race + ".replay")))[0])
    # The same bytes through both fronts at once: one entry.
    dup = read(os.path.join(corpus, "second-race-of-a-game.replay"))
    both = []
    pair = [threading.Thread(target=lambda p=p: both.append(upload(p, "Twice", dup)[0])) for p in fronts]
    for t in pair:
        t.start()
    for t in pair + threads:
        t.join()
    check(all(a == 202 for a in answers), f"{len(answers)} uploads over two fronts: 202")
    check(sorted(both) == [200, 202], f"the same bytes through both fronts at once: one 202, one 200 ({both})")
    started = time.time()
    check(wait_judged(cluster, [], 30), f"four workers judged them all ({time.time() - started:.1f} s)")
    check(cluster.sql("SELECT count(*) FROM races WHERE verdicts <> 1 OR state = 'queued'") == [["0"]],
          "each exactly once")
    check(cluster.sql("SELECT count(*) FROM races") == [[str(len(races) + len(corpus_wins) + 1)]],
          "every race stored once")
    time.sleep(1.1)
    boards = [request(p, "GET", "/api/board")[2] for p in fronts]
    names = [r["name"] for r in json.loads(boards[0])["races"]]
    check(boards[0] == boards[1] and len(names) == 5, f"both fronts serve the same board ({names})")


cluster = Cluster()
board = Board(binary, cluster)
try:
    {"kill": kill_case, "restart": restart_case, "scale": scale_case}[case](cluster, board)
finally:
    board.close()
    cluster.close()
finish()
