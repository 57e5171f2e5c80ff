#!/usr/bin/env python3
"""The records board's budgets, measured on this machine over loopback only, each phase
bounded in count and in time (about 80 s in all):
  python3 bench/board_load.py [--quick]
It builds roadrumbler-board and the load client in Release (build-bench-board/), starts a
private PostgreSQL cluster (tests/board/board_support.py), and measures:
  uploads  5,000 a second offered for 20 s over 64 connections, four workers: p99 at most
           20 ms, no error, every race judged within 10 s of the last upload;
  reads    GET /api/board, 20,000 a second for 20 s: p99 at most 10 ms;
  workers  races of a minute judged a second by one worker: at least 100;
  inserts  uploads at saturation over 32 connections against pgbench's same insert with 32
           clients on the same database in the same run: at least half.
The uploads are races of one frame (esc-at-once and its variants), so that the workers'
part there is the queue's; the re-run's own cost is the third line. --quick runs each phase
for a quarter of its time. Exits 1 when a budget is missed."""
import os
import re
import subprocess
import sys
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "board"))
from board_support import PG_BIN, Board, Cluster  # noqa: E402

quick = "--quick" in sys.argv[1:]
scale = 0.25 if quick else 1.0
build = os.path.join(root, "build-bench-board")
subprocess.run(["cmake", "-S", root, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                "-DROADRUMBLER_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
subprocess.run(["cmake", "--build", build, f"-j{min(8, os.cpu_count() or 2)}", "--target",
                "roadrumbler-board", "board_load_client"], check=True, stdout=subprocess.DEVNULL)
binary = os.path.join(build, "bin", "roadrumbler-board")
client = os.path.join(build, "bin", "board_load_client")
replays = os.path.join(root, "tests", "replays")


def load(port, *args):
    out = subprocess.run([client, "--port", str(port), *map(str, args)], check=True,
                         capture_output=True, text=True).stdout
    figures = dict(zip(out.split()[::2], out.split()[1::2]))
    return {k: float(v) for k, v in figures.items()}


def queued(cluster):
    return int(cluster.sql("SELECT count(*) FROM jobs")[0][0])


budgets = []


def budget(what, shown, ok):
    budgets.append((what, shown, ok))
    print(f"{what}: {shown}{'' if ok else '  MISSED'}", flush=True)


cluster = Cluster()
board = Board(binary, cluster)
try:
    port = board.front("--uploads-per-minute", "0", "--connections", "32")
    workers = [board.worker() for _ in range(4)]

    # Uploads at a rate offered, judged by four workers.
    seconds = 20 * scale
    up = load(port, "--connections", 64, "--seconds", seconds, "--rate", 5000, "--uploads",
              os.path.join(replays, "esc-at-once.replay"))
    ended = time.time()
    while queued(cluster) and time.time() - ended < 30:
        time.sleep(0.05)
    lag = time.time() - ended
    left = queued(cluster)
    budget(f"uploads, 5,000/s offered for {seconds:.0f} s over 64 connections",
           f"{up['rate']:.0f}/s answered, p99 {up['p99_ms']:.1f} ms (p50 {up['p50_ms']:.1f}), "
           f"{up['errors']:.0f} errors, all judged {lag:.1f} s after the last",
           up["p99_ms"] <= 20 and up["errors"] == 0 and left == 0 and lag <= 10 and
           up["rate"] >= 4900)

    # Board reads.
    reads = load(port, "--connections", 64, "--seconds", seconds, "--rate", 20000, "--board")
    budget(f"board reads, 20,000/s for {seconds:.0f} s",
           f"{reads['rate']:.0f}/s answered, p99 {reads['p99_ms']:.1f} ms (p50 {reads['p50_ms']:.1f}), "
           f"{reads['errors']:.0f} errors",
           reads["p99_ms"] <= 10 and reads["errors"] == 0 and reads["rate"] >= 19600)

    # One worker on races of a minute.
    board.procs = [p for p in board.procs if p not in workers]
    for w in workers:
        w.terminate()
        w.wait()
    load(port, "--connections", 16, "--seconds", 1.5, "--rate", 1000, "--from", 10_000_000,
         "--uploads", os.path.join(replays, "won-in-a-minute.replay"))
    before = queued(cluster)
    worker = board.worker()
    start = time.time()
    time.sleep(6 * scale + 1)
    judged = before - queued(cluster)
    per_second = judged / (time.time() - start)
    worker.terminate()
    worker.wait()
    budget("one worker, races of a minute", f"{per_second:.0f} a second", per_second >= 100)
    cluster.sql("DELETE FROM jobs")

    # Saturation against pgbench's same insert.
    seconds = max(3, 5 * scale)
    sat = load(port, "--connections", 32, "--seconds", seconds, "--from", 20_000_000,
               "--uploads", os.path.join(replays, "speed-held-at-10.replay"))
    script = os.path.join(cluster.dir, "insert.sql")
    with open(script, "w") as f:
        f.write("WITH new AS (INSERT INTO races (id, name, bytes) VALUES "
                "(encode(sha256(random()::text::bytea), 'hex'), 'pgbench', "
                "decode(repeat('ab', 1024), 'hex')) ON CONFLICT (id) DO NOTHING RETURNING id), "
                "queued AS (INSERT INTO jobs (race_id) SELECT id FROM new RETURNING race_id) "
                "SELECT count(*) FROM queued;\n")
    os.chmod(script, 0o644)
    bench = subprocess.run(cluster.as_user + [os.path.join(PG_BIN, "pgbench"), "-n", "-c", "32",
                           "-j", "8", "-T", str(int(seconds)), "-f", script, "-h", cluster.dir,
                           "-U", "board", "postgres"], capture_output=True, text=True, check=True)
    tps = float(re.search(r"tps = ([0-9.]+)", bench.stdout).group(1))
    latency = re.search(r"latency average = ([0-9.]+) ms", bench.stdout)
    budget("uploads at saturation, 32 connections, against pgbench's insert",
           f"{sat['rate']:.0f}/s against {tps:.0f}/s ({latency.group(1) if latency else '?'} ms "
           f"average): {sat['rate'] / tps:.2f}, {sat['errors']:.0f} errors",
           sat["rate"] >= tps / 2 and sat["errors"] == 0)
finally:
    board.close()
    cluster.close()

width = max(len(b[0]) for b in budgets) + 2
print(f"\n{'budget'.ljust(width)}measured")
for what, shown, ok in budgets:
    print(f"{what.ljust(width)}{shown}{'' if ok else '  MISSED'}")
sys.exit(0 if all(b[2] for b in budgets) else 1)
