#!/usr/bin/env python3
"""The board's page in Chromium against a real board: a race sent, a name with markup in it
put in the store directly (the front refuses such names), then board_page_test.mjs.
  board_page_test.py BOARD_BINARY CORPUS_FOLDER SITE [--shots DIR]"""
import hashlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from board_support import running, upload, wait_judged  # noqa: E402

binary, corpus, site = sys.argv[1:4]
extra = sys.argv[4:]
html_name = "<b onclick=x>Zed</b>"  # 20 characters, as the store holds at most

with running(binary, site) as (cluster, port):
    with open(os.path.join(corpus, "won-in-a-minute.replay"), "rb") as f:
        assert upload(port, "Ann", f.read())[0] == 202
    with open(os.path.join(corpus, "won-with-4-hits.replay"), "rb") as f:
        other = f.read()
    assert wait_judged(cluster, [], 20)
    # Written as psql's parameters, so that the name reaches the store as it is.
    cluster.sql_params(
        "INSERT INTO races (id, name, bytes, state, outcome, time, speed, hits, verdicts) "
        "VALUES (:'id', :'name', decode(:'bytes', 'hex'), 'verified', 'won', 7206, 8, 4, 1)",
        id=hashlib.sha256(other).hexdigest(), name=html_name, bytes=other.hex())
    status = subprocess.run(["node", os.path.join(os.path.dirname(__file__), "board_page_test.mjs"),
                             "--url", f"http://127.0.0.1:{port}/", "--html-name", html_name,
                             "--time", "0:57.89", *extra]).returncode
sys.exit(status)
