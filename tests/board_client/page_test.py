#!/usr/bin/env python3
"""The page as the board's client in Chromium against a real board that serves it at /play/
(the board's own test support), then board_test.mjs: a race won in the page and sent, its
rank shown, the Board view listing it and Watch playing it; and the same site served with no
board, showing nothing of one.
  page_test.py BOARD_BINARY SITE [--shots DIR]"""
import os
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "board"))
from board_support import running  # noqa: E402

binary, site = sys.argv[1:3]
extra = sys.argv[3:]
with running(binary, site) as (_, port):
    status = subprocess.run(["node", os.path.join(here, "..", "web", "board_test.mjs"), "--site", site,
                             "--board", f"http://127.0.0.1:{port}/", *extra]).returncode
sys.exit(status)
