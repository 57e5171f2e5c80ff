#!/usr/bin/env python3
"""A records board for board_lib.sh, on the board's own test support: a private cluster, the
schema, a front on a port of its own and one worker. Prints the front's address once it
answers, then takes a command a line and answers each with a line:
  stop front, start front, stop worker, start worker   ok, once done (the front comes back
                                                       on the same port)
  races                                                how many races the board holds
  quit                                                 no answer: it stops everything, as
                                                       at the end of its input
Exits 77 where no PostgreSQL server is installed.
  board_fixture.py BOARD_BINARY"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "board"))
from board_support import PG_BIN, Board, Cluster, free_port  # noqa: E402

if not os.access(os.path.join(PG_BIN, "initdb"), os.X_OK):
    print(f"SKIP: no PostgreSQL server in {PG_BIN} (tools/deps.sh test)", file=sys.stderr)
    sys.exit(77)

cluster = Cluster()
try:
    board = Board(sys.argv[1], cluster)
    try:
        port = free_port()
        running = {"front": board.front_at(port), "worker": board.worker()}
        print(f"http://127.0.0.1:{port}/", flush=True)
        for line in sys.stdin:
            match line.split():
                case ["stop", ("front" | "worker") as what]:
                    running[what].terminate()
                    running[what].wait()
                    print("ok", flush=True)
                case ["start", "front"]:
                    running["front"] = board.front_at(port)
                    print("ok", flush=True)
                case ["start", "worker"]:
                    running["worker"] = board.worker()
                    print("ok", flush=True)
                case ["quit"]:
                    break
                case ["races"]:
                    print(cluster.sql("SELECT count(*) FROM races")[0][0], flush=True)
                case _:
                    sys.exit(f"board_fixture.py: no command {line.strip()!r}")
    finally:
        board.close()
finally:
    cluster.close()
