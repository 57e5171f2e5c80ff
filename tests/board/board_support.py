"""The board's test fixture: a private PostgreSQL cluster in a temporary folder, on a Unix
socket there only (run as an unprivileged user when the tests run as root, since PostgreSQL
refuses root), and the board's fronts and workers on 127.0.0.1."""
import contextlib
import http.client
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

PG_BIN = os.environ.get("PG_BIN", "/usr/lib/postgresql/15/bin")
FAILURES = []


PASSED = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    (PASSED if ok else FAILURES).append(what)


def finish():
    print(f"{len(PASSED)} passed, {len(FAILURES)} failed")
    sys.exit(1 if FAILURES else 0)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Cluster:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="board-pg-")
        self.data = os.path.join(self.dir, "data")
        self.as_user = []
        if os.geteuid() == 0:
            user = pwd.getpwnam("nobody")
            os.chown(self.dir, user.pw_uid, user.pw_gid)
            self.as_user = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                            "--clear-groups", "--"]
        os.chmod(self.dir, 0o755)
        self.run("initdb", "-D", self.data, "-U", "board", "--auth=trust", "-E", "UTF8",
                 "--locale=C", "--no-sync")
        # No TCP at all: the socket in the folder only. Durability to the disk is not what
        # these tests are about (a stopped server still keeps every commit).
        with open(os.path.join(self.data, "postgresql.conf"), "a") as conf:
            conf.write(f"listen_addresses = ''\nunix_socket_directories = '{self.dir}'\n"
                       "fsync = off\nmax_connections = 300\nshared_buffers = 128MB\n")
        self.url = f"host={self.dir} dbname=postgres user=board"
        self.start()

    def run(self, tool, *args, check=True):
        return subprocess.run(self.as_user + [os.path.join(PG_BIN, tool), *args], check=check,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=self.dir)

    def start(self):
        self.run("pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "log"), "-w", "start")

    def stop(self, mode="fast"):
        self.run("pg_ctl", "-D", self.data, "-m", mode, "-w", "stop", check=False)

    def sql(self, query):
        out = subprocess.run(self.as_user + [os.path.join(PG_BIN, "psql"), "-h", self.dir, "-U",
                             "board", "-d", "postgres", "-XAtq", "-F", "\t", "-c", query],
                             check=True, capture_output=True, text=True, cwd=self.dir)
        return [line.split("\t") for line in out.stdout.splitlines()]

    def sql_params(self, query, **values):
        """Runs `query` with psql's variables (:'name'), each set to a value as it is."""
        sets = [a for k, v in values.items() for a in ("-v", f"{k}={v}")]
        subprocess.run(self.as_user + [os.path.join(PG_BIN, "psql"), "-h", self.dir, "-U", "board",
                       "-d", "postgres", "-Xq", "-v", "ON_ERROR_STOP=1", *sets],
                       input=query + ";\n", check=True, capture_output=True, text=True, cwd=self.dir)

    def close(self):
        self.stop("immediate")
        shutil.rmtree(self.dir, ignore_errors=True)


class Board:
    """Fronts and workers of one board over a cluster; everything started is stopped."""

    def __init__(self, binary, cluster, site=None):
        self.binary = binary
        self.cluster = cluster
        self.site = site or os.path.join(cluster.dir, "no-site")
        self.procs = []
        subprocess.run([binary, "--database", cluster.url, "migrate"], check=True,
                       stdout=subprocess.DEVNULL)

    def front(self, *args):
        port = free_port()
        self.front_at(port, *args)
        return port

    def front_at(self, port, *args):
        """A front on `port`, once it takes connections: its process."""
        proc = subprocess.Popen([self.binary, "--database", self.cluster.url, "serve", "--port",
                                 str(port), "--site", self.site, *args],
                                stderr=subprocess.DEVNULL)
        self.procs.append(proc)
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return proc
            except OSError:
                time.sleep(0.02)
        raise RuntimeError("the front did not start")

    def worker(self, *args):
        proc = subprocess.Popen([self.binary, "--database", self.cluster.url, "work", *args],
                                stderr=subprocess.DEVNULL)
        self.procs.append(proc)
        return proc

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for p in self.procs:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


@contextlib.contextmanager
def running(binary, site=None):
    """A cluster and a board over it, serving `site` at /play/, with one front and one
    worker: (the cluster, the front's port). Everything is stopped after."""
    cluster = Cluster()
    try:
        board = Board(binary, cluster, site=site)
        try:
            port = board.front()
            board.worker()
            yield cluster, port
        finally:
            board.close()
    finally:
        cluster.close()


def request(port, method, path, body=None, headers=None, timeout=10):
    """(status, headers as a dict of lower-case names, body bytes)"""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        conn.request(method, path, body=body, headers=headers or {})
        res = conn.getresponse()
        return res.status, {k.lower(): v for k, v in res.getheaders()}, res.read()
    finally:
        conn.close()


def upload(port, name, body):
    from urllib.parse import quote
    return request(port, "POST", "/api/races?name=" + quote(name, safe=""), body,
                   {"Content-Type": "application/octet-stream"})


def until(condition, seconds, step=0.02):
    """Waits until `condition()` holds, at most `seconds`; gives whether it held."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(step)
    return True


def wait_judged(cluster, ids, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        left = cluster.sql("SELECT count(*) FROM jobs")[0][0]
        if left == "0":
            return True
        time.sleep(0.05)
    return False
