#!/usr/bin/env python3
"""The board's API, every row of its table, and hostile uploads, against a real PostgreSQL
and real HTTP on 127.0.0.1:
  board_api_test.py BOARD_BINARY MAKE_CLOCK_REPLAYS CORPUS_FOLDER"""
import glob
import json
import os
import random
import select
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from board_support import (Board, Cluster, check, finish, request, upload,  # noqa: E402
                           wait_judged)

binary, make_replays, corpus = sys.argv[1:4]
corpus_files = sorted(glob.glob(os.path.join(corpus, "*.replay")))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def corpus_replay(name):
    return read(os.path.join(corpus, name + ".replay"))


def body_of(answer):
    try:
        return json.loads(answer[2])
    except ValueError:
        return None


def slow_client(port, result):
    """Sends a request a byte a second; gives how long until the front cut it off."""
    start = time.time()
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(1.5)
    text = b"POST /api/races?name=slow HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n" + b"x" * 100
    try:
        for byte in text:
            s.send(bytes([byte]))
            try:
                if s.recv(1024) == b"":
                    break
            except socket.timeout:
                pass
            if time.time() - start > 30:
                break
    except OSError:
        pass
    result.append(time.time() - start)
    s.close()


def head(s, data):
    """Sends a request on an open connection; gives its answer's status once its head came."""
    s.sendall(data)
    got = b""
    while b"\r\n\r\n" not in got:
        chunk = s.recv(4096)
        if not chunk:
            return None
        got += chunk
    return int(got.split(b" ")[1])


def raw(port, data, timeout=5):
    """Sends raw bytes; gives the status line's code, or None when the connection was cut."""
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    try:
        s.sendall(data)
        got = b""
        while b"\r\n" not in got:
            chunk = s.recv(4096)
            if not chunk:
                break
            got += chunk
        return int(got.split(b" ")[1]) if got.startswith(b"HTTP/1.1 ") else None
    except OSError:
        return None
    finally:
        s.close()


cluster = Cluster()
board = Board(binary, cluster, site=None)
try:
    site = os.path.join(cluster.dir, "site")
    os.mkdir(site)
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><title>the game</title>")
    board.site = site
    port = board.front("--uploads-per-minute", "0")
    for _ in range(2):
        board.worker()
    made = os.path.join(cluster.dir, "made")
    os.mkdir(made)
    subprocess.run([make_replays, made], check=True)

    # The slow client runs beside everything else.
    slow = []
    slow_thread = threading.Thread(target=slow_client, args=(port, slow))
    slow_thread.start()

    # --- POST /api/races: the table's rows.
    won = corpus_replay("won-in-a-minute")
    first = upload(port, "Ann", won)
    ann_id = (body_of(first) or {}).get("id")
    check(first[0] == 202 and body_of(first) == {"id": ann_id, "state": "queued"} and
          len(ann_id or "") == 64, f"a new race: 202 queued ({first[0]} {first[2][:80]})")
    again = upload(port, "Someone Else", won)
    check(again[0] == 200 and body_of(again)["id"] == ann_id and
          body_of(again)["state"] in ("queued", "verified"),
          f"the same bytes again: 200 with the race's state ({again[0]} {again[2][:80]})")
    rows = [
        ("damaged: cut short", "Ann", won[:len(won) // 2], 400, "damaged replay: cut short"),
        ("not a replay", "Ann", b"hello, board", 400, "not a replay: no replay header"),
        ("empty body", "Ann", b"", 400, None),
        ("262,145 bytes", "Ann", b"\0" * 262145, 413, None),
        ("262,144 bytes of zeros", "Ann", b"\0" * 262144, 400, None),
        ("an empty name", "", won, 422, None),
        ("21 characters", "a" * 21, won, 422, None),
        ("HTML in the name", "<b>Ann</b>", won, 422, None),
        ("SQL in the name", "x'); DROP TABLE races;--", won, 422, None),
        ("a control character", "Ann\x01", won, 422, None),
        ("a newline", "Ann\nBob", won, 422, None),
        ("a leading space", " Ann", won, 422, None),
    ]
    for what, name, body, status, error in rows:
        got = upload(port, name, body)
        err = (body_of(got) or {}).get("error")
        check(got[0] == status and isinstance(err, str) and len(err) > 5 and
              (error is None or err == error) and got[1].get("access-control-allow-origin") == "*",
              f"{what}: {status} with a sentence ({got[0]} {got[2][:100]})")
    bad_utf8 = request(port, "POST", "/api/races?name=%FF%FEAnn", won,
                       {"Content-Type": "application/octet-stream"})
    check(bad_utf8[0] == 422, f"invalid UTF-8 in the name: 422 ({bad_utf8[0]})")
    no_name = request(port, "POST", "/api/races", won)
    check(no_name[0] == 422, f"no name at all: 422 ({no_name[0]})")
    chunked = raw(port, b"POST /api/races?name=Ann HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
                  b"chunked\r\n\r\n" + (b"10000\r\n" + b"\0" * 0x10000 + b"\r\n") * 5 + b"0\r\n\r\n")
    check(chunked == 411, f"a body with no Content-Length (chunked): 411 ({chunked})")
    lying_length = raw(port, b"POST /api/races?name=Ann HTTP/1.1\r\nHost: x\r\nContent-Length: "
                       b"99999999999\r\n\r\n")
    check(lying_length == 413, f"a Content-Length of 99,999,999,999: 413 ({lying_length})")

    # --- 429: thirty uploads a minute from one address, on a front with the default limit.
    limited = board.front()
    answers = [upload(limited, "Rate", b"not a replay")[0] for _ in range(31)]
    last = upload(limited, "Rate", won)
    check(answers[:30] == [400] * 30 and answers[30] == 429 and last[0] == 429 and
          int(last[1].get("retry-after", "0")) >= 1 and "error" in body_of(last),
          f"the 31st upload in a minute: 429 with Retry-After ({answers[28:]}, {last[1].get('retry-after')})")

    # --- Races to rank: equal times share a rank, the first sent first; each name's best
    # once; lost and abandoned races judged but never ranked; refused ones with their reason.
    sent = [
        ("Bob", "won-across-midnight"),
        ("Cid", "second-race-of-a-game"),
        ("Ann", "won-with-4-hits"),  # slower than Ann's best
        ("Dee", "won-at-the-start-speed"),
        ("Eve", "lost-seeking-the-bricks"),
        ("Fay", "esc-at-once"),
        ("O'Neil", "speed-held-at-10"),
    ]
    ids = {"won-in-a-minute": ann_id}
    for name, race in sent:
        got = upload(port, name, corpus_replay(race))
        ids[race] = body_of(got)["id"]
        check(got[0] == 202, f"{race} as {name}: 202 ({got[0]})")
    hostile = {
        "slowed-steady-clock": "steady clock runs ahead of its frames",
        "frozen-time-of-day": "time of day does not advance",
        "tampered-outcome": "does not reproduce",
    }
    for race in hostile:
        got = upload(port, "Mallory", read(os.path.join(made, race + ".replay")))
        ids[race] = body_of(got)["id"]
        check(got[0] == 202, f"{race}: stored and queued ({got[0]})")
    check(wait_judged(cluster, ids), "every race judged")
    for race, reason in hostile.items():
        got = body_of(request(port, "GET", "/api/races/" + ids[race]))
        check(got["state"] == "refused" and reason in (got["reason"] or "") and
              got["outcome"] is None and got["rank"] is None and got["of"] is None,
              f"{race}: refused, \"{reason}\" ({got})")

    verdicts = {r: body_of(request(port, "GET", "/api/races/" + i)) for r, i in ids.items()}
    ann = verdicts["won-in-a-minute"]
    check(set(ann) == {"id", "state", "outcome", "time", "speed", "hits", "reason", "rank", "of"} and
          ann["state"] == "verified" and ann["outcome"] == "won" and ann["time"] == 5789 and
          ann["speed"] == 10 and ann["hits"] == 0 and ann["reason"] is None and ann["rank"] == 1 and
          ann["of"] == 4, f"GET /api/races/ID of a won race: 1st of the 4 names ranked ({ann})")
    dee = verdicts["won-at-the-start-speed"]
    check((dee["rank"], dee["of"]) == (4, 4), f"the slowest name's best: 4th of 4 ({dee})")
    lost = verdicts["lost-seeking-the-bricks"]
    check(lost["state"] == "verified" and lost["outcome"] == "lost" and lost["time"] is None and
          lost["hits"] == 5 and lost["rank"] is None and lost["of"] is None, f"a lost race: verified, never ranked ({lost})")
    check(verdicts["esc-at-once"]["outcome"] == "abandoned" and verdicts["esc-at-once"]["rank"] is None,
          "an abandoned race: verified, never ranked")
    check(verdicts["won-with-4-hits"]["rank"] is None and verdicts["won-with-4-hits"]["of"] is None,
          "a name's slower win has no rank")
    unknown = request(port, "GET", "/api/races/" + "0" * 64)
    check(unknown[0] == 404 and "error" in body_of(unknown), f"an unknown race: 404 ({unknown[0]})")
    check(request(port, "GET", "/api/races/..%2f..%2fetc")[0] == 404, "a race id that is not one: 404")

    time.sleep(1.1)  # past the front's one-second board cache
    board_all = body_of(request(port, "GET", "/api/board?period=all&limit=100"))
    lines = [(r["rank"], r["name"], r["time"]) for r in board_all["races"]]
    t = ann["time"]
    slow_t = verdicts["won-at-the-start-speed"]["time"]
    check(lines == [(1, "Ann", t), (1, "Bob", t), (1, "Cid", t), (4, "Dee", slow_t)],
          f"the board: each name's best once, equal times sharing a rank, first sent first ({lines})")
    line = board_all["races"][0]
    check(set(line) == {"rank", "name", "time", "speed", "hits", "date", "id"} and
          line["id"] == ann_id and line["date"].endswith("Z"), f"a board line's fields ({line})")
    for period in ("month", "week", "day"):
        got = body_of(request(port, "GET", f"/api/board?period={period}"))
        check([r["name"] for r in got["races"]] == ["Ann", "Bob", "Cid", "Dee"],
              f"period={period}: today's races are in it")
    cluster.sql(f"UPDATE races SET sent_at = now() - interval '8 days' WHERE id = '{ids['won-across-midnight']}'")
    time.sleep(1.1)
    week = [r["name"] for r in body_of(request(port, "GET", "/api/board?period=week"))["races"]]
    month = [r["name"] for r in body_of(request(port, "GET", "/api/board?period=month"))["races"]]
    check(week == ["Ann", "Cid", "Dee"] and month == ["Ann", "Bob", "Cid", "Dee"],
          f"a race of 8 days ago: in the month, not the week ({week}, {month})")
    two = body_of(request(port, "GET", "/api/board?limit=2"))["races"]
    check(len(two) == 2, "limit=2: two lines")
    for query in ("limit=101", "limit=0", "limit=x", "period=year"):
        got = request(port, "GET", "/api/board?" + query)
        check(got[0] == 400 and "error" in body_of(got), f"/api/board?{query}: 400 ({got[0]})")

    replay = request(port, "GET", f"/api/races/{ann_id}/replay")
    check(replay[0] == 200 and replay[2] == won and "immutable" in replay[1].get("cache-control", "")
          and replay[1].get("content-type") == "application/octet-stream",
          "GET /api/races/ID/replay: the bytes, cacheable forever")
    check(request(port, "GET", f"/api/races/{'1' * 64}/replay")[0] == 404, "an unknown replay: 404")
    preflight = request(port, "OPTIONS", "/api/races", headers={
        "Origin": "http://elsewhere.example", "Access-Control-Request-Method": "POST",
        "Access-Control-Request-Headers": "content-type"})
    check(preflight[0] == 204 and preflight[1].get("access-control-allow-origin") == "*" and
          "POST" in preflight[1].get("access-control-allow-methods", "") and
          "access-control-allow-credentials" not in preflight[1],
          f"a copy of the game elsewhere may send: CORS * without credentials ({preflight[0]})")
    page = request(port, "GET", "/")
    check(page[0] == 200 and page[1]["content-type"].startswith("text/html") and
          b"api/board" in page[2] and b"Watch" in page[2], "GET /: the board's page")
    play = request(port, "GET", "/play/")
    check(play[0] == 200 and b"the game" in play[2], "GET /play/: the game's site as is")
    check(request(port, "GET", "/play/../../etc/passwd")[0] in (400, 404), "/play/ stays in its folder")
    check(request(port, "GET", "/nothing")[0] == 404, "anything else: 404")

    # --- Hostile uploads: random bytes, every corpus race cut short and with a bit flipped.
    rng = random.Random(28)
    statuses = []
    for size in (1, 4, 7, 64, 1000, 200000):
        statuses.append(upload(port, "Noise", bytes(rng.randrange(256) for _ in range(size)))[0])
    noise_with_header = b"RRPL\x01" + bytes(rng.randrange(256) for _ in range(3000))
    statuses.append(upload(port, "Noise", noise_with_header)[0])
    check(all(s == 400 for s in statuses[:-1]) and statuses[-1] in (400, 202),
          f"random bytes: 400 ({statuses})")
    cut = []
    flipped = {}
    for path in corpus_files:
        data = read(path)
        for at in sorted({1, 5, len(data) // 3, len(data) // 2, len(data) - 1}):
            cut.append((os.path.basename(path), at, upload(port, "Cut", data[:at])))
        b = bytearray(data)
        bit = rng.randrange(8 * len(b))
        b[bit // 8] ^= 1 << (bit % 8)
        got = upload(port, "Flip", bytes(b))
        flipped[os.path.basename(path)] = got
    bad_cuts = [(f, at, g[0], g[2][:60]) for f, at, g in cut
                if g[0] != 400 or not body_of(g)["error"].startswith(("damaged replay", "not a replay"))]
    check(not bad_cuts, f"every corpus race cut short at 5 places: 400 with the reader's message {bad_cuts[:3]}")
    check(all(g[0] in (400, 202) for g in flipped.values()),
          f"every corpus race with a bit flipped: 400 or queued ({[g[0] for g in flipped.values()]})")
    check(wait_judged(cluster, ids), "the flipped races judged too")
    for name, got in flipped.items():
        if got[0] != 202:
            continue
        v = body_of(request(port, "GET", "/api/races/" + body_of(got)["id"]))
        check(v["state"] in ("verified", "refused"), f"{name} flipped: judged ({v['state']}: {v['reason']})")

    # --- Bounds: oversized headers, many headers, the slow client.
    big_header = raw(port, b"GET /api/board HTTP/1.1\r\nHost: x\r\nX-Big: " + b"a" * 20000 + b"\r\n\r\n")
    check(big_header in (400, 431, None), f"a header of 20,000 bytes: refused ({big_header})")
    many = b"".join(b"X-H%d: %s\r\n" % (i, b"b" * 100) for i in range(300))
    many_headers = raw(port, b"GET /api/board HTTP/1.1\r\nHost: x\r\n" + many + b"\r\n")
    check(many_headers in (400, 431, None), f"300 headers of 100 bytes: refused ({many_headers})")
    endless = raw(port, b"GET /api/board HTTP/1.1\r\nHost: x\r\n" + many * 20, timeout=15)
    check(endless in (400, 431, None), f"600 KB of headers with no end: cut off ({endless})")
    # Connections: beyond the threads and the 256 waiting, one is answered 503 at once. Each
    # thread is seen to hold a connection (it answered a request there), then kept by a
    # request begun and never ended; the front accepts connections in turn, so the next 256
    # fill the queue and the one after them finds it full.
    small = board.front("--threads", "2")
    busy = [socket.create_connection(("127.0.0.1", small), timeout=5) for _ in range(2)]
    answered = []
    for s in busy:
        answered.append(head(s, b"OPTIONS /api/races HTTP/1.1\r\nHost: x\r\n\r\n"))
        s.sendall(b"GET /api/board HTTP/1.1\r\n")
    waiting = [socket.create_connection(("127.0.0.1", small)) for _ in range(256)]
    extra = raw(small, b"GET /api/board HTTP/1.1\r\nHost: x\r\n\r\n", timeout=3)
    turned_away = len(select.select(waiting, [], [], 0)[0])
    for s in busy + waiting:
        s.close()
    # The threads drop the closed connections one by one: until the queue has room again, a
    # new connection is still turned away.
    after = [request(small, "GET", "/api/board")[0]]
    deadline = time.monotonic() + 5
    while after[-1] == 503 and time.monotonic() < deadline:
        time.sleep(0.05)
        after.append(request(small, "GET", "/api/board")[0])
    check(answered == [204, 204] and extra == 503 and turned_away == 0 and after[-1] == 200,
          f"a connection beyond the threads and the queue: 503 at once, then served again "
          f"({answered}, {extra}, {turned_away} of the waiting turned away, {after})")
    slow_thread.join()
    check(slow and 9 <= slow[0] <= 12.5, f"a client sending a byte a second: cut off after 10 s ({slow})")
    check(request(port, "GET", "/api/board")[0] == 200, "the front still answers")

    # --- Nothing hostile reached the store: the tables stand, names are the valid ones.
    names = {r[0] for r in cluster.sql("SELECT DISTINCT name FROM races")}
    check(names <= {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "O'Neil", "Mallory", "Noise", "Flip"},
          f"only valid names stored ({sorted(names)})")
    check(cluster.sql(f"SELECT name FROM races WHERE id = '{ann_id}'") == [["Ann"]],
          "the first name stays")
    again = subprocess.run([binary, "--database", cluster.url, "migrate"], capture_output=True, text=True)
    check(again.returncode == 0 and "0 steps applied" in again.stdout and
          cluster.sql("SELECT version FROM schema_versions") == [["1"]] and
          cluster.sql(f"SELECT count(*) FROM races WHERE id = '{ann_id}'") == [["1"]],
          f"migrate again: nothing applied, nothing lost ({again.stdout.strip()})")
    once = cluster.sql("SELECT count(*) FROM races WHERE state <> 'queued' AND verdicts <> 1")
    check(once == [["0"]], "every race judged exactly once")
finally:
    board.close()
    cluster.close()
finish()
