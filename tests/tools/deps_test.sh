#!/usr/bin/env bash
# What tools/deps.sh says and does on machines it cannot be tried on here, played by stubs of
# id, sudo, dpkg, dpkg-query and apt-get on a PATH of their own: packages missing as a user
# with no sudo, with a sudo that would ask for a password and with one that would not, as
# root with an apt that fails, with another apt holding dpkg's lock, and adding arm64.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
holder=
trap '[[ -z $holder ]] || kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The stubs, led by files in $work/state: uid (the user's id), sudo (none: no sudo at all,
# password or ok),
# installed (the packages installed, one a line), apt_status (apt-get's exit status).
bin=$work/bin
mkdir -p "$bin" "$work/state" "$work/dpkg"
for tool in bash env grep awk sed stat mktemp cat tail rm true; do
    ln -s "$(type -P "$tool")" "$bin/$tool"
done
cat >"$bin/id" <<EOF
#!/bin/bash
cat "$work/state/uid"
EOF
cat >"$bin/dpkg-query" <<EOF
#!/bin/bash
# -W -f=FORMAT PACKAGE
grep -qx "\${@: -1}" "$work/state/installed" && printf 'install ok installed'
EOF
cat >"$bin/dpkg" <<EOF
#!/bin/bash
[[ \$1 != --print-foreign-architectures ]] || exec cat "$work/state/foreign"
echo "dpkg \$*" >>"$work/calls"
EOF
cat >"$bin/apt-get" <<EOF
#!/bin/bash
echo "DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-} apt-get \$*" >>"$work/calls"
for ((i = 0; i < 200; i++)); do echo "apt's line \$i"; done
echo "E: the last word of apt"
exit "\$(cat "$work/state/apt_status")"
EOF
cat >"$work/sudo" <<EOF
#!/bin/bash
[[ \$1 == -n ]] && shift
[[ \$(cat "$work/state/sudo") == ok ]] || { echo "sudo: a password is required" >&2; exit 1; }
echo "sudo \$*" >>"$work/calls"
exec "\$@"
EOF
chmod +x "$bin"/* "$work/sudo"
# npm is there: deps.sh adds it only where there is none.
printf '#!/bin/sh\n' >"$bin/npm"
chmod +x "$bin/npm"

# deps PURPOSE: runs deps.sh on the stubs' PATH; its status, stdout, stderr and the stubs'
# calls in $work.
deps() {
    rm -f "$work/calls"
    touch "$work/calls"
    status=0
    PATH=$bin ROADRUMBLER_DPKG_DIR=$work/dpkg TMPDIR=$work \
        "$bin/bash" "$root/tools/deps.sh" "$@" >"$work/out" 2>"$work/err" || status=$?
}
given() { # UID SUDO APT_STATUS INSTALLED...
    echo "$1" >"$work/state/uid"
    echo "$2" >"$work/state/sudo"
    rm -f "$bin/sudo"
    [[ $2 == none ]] || cp "$work/sudo" "$bin/sudo"
    echo "$3" >"$work/state/apt_status"
    shift 3
    printf '%s\n' "$@" >"$work/state/installed"
    echo arm64 >"$work/state/foreign"
}
expect() { # WHAT FILE TEXT: the file holds the text
    grep -qF -- "$3" "$work/$2" || fail "$1: $2 lacks '$3': $(cat "$work/$2")"
}
expect_not() {
    ! grep -qF -- "$3" "$work/$2" || fail "$1: $2 has '$3': $(cat "$work/$2")"
}
base=(cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux libcli11-dev)

# Everything there: nothing said, nothing run.
given 1000 none 0 "${base[@]}"
deps
if ((status != 0)) || [[ -s $work/out || -s $work/err || -s $work/calls ]]; then
    fail "all installed: status $status, said $(cat "$work/out" "$work/err")"
fi

# A user with no sudo: the root command, which runs as printed on a minimal system.
given 1000 none 0 "${base[@]/libcli11-dev/}"
deps
((status == 1)) || fail "no sudo: status $status"
expect "no sudo" err "Missing Debian packages: libcli11-dev"
expect "no sudo" err "There is no sudo here: install them as root with"
command=$(tail -n 1 "$work/err" | sed 's/^  //')
[[ $command == "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libcli11-dev" ]] ||
    fail "no sudo: the root command is $command"
PATH=$bin bash -c "$command" >/dev/null
expect "the root command run" calls "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libcli11-dev"
echo "no sudo: $command"

# A sudo that would ask for a password: run it with sudo.
given 1000 password 0 "${base[@]/cmake/}"
deps test
((status == 1)) || fail "sudo with a password: status $status"
expect "sudo with a password" err "sudo would ask for a password: run it with sudo, as"
expect "sudo with a password" err "sudo $root/tools/deps.sh test"
expect "sudo with a password" err "git"
expect_not "sudo with a password" err "There is no sudo"
[[ ! -s $work/calls ]] || fail "sudo with a password: ran $(cat "$work/calls")"
echo "sudo with a password: $(tail -n 1 "$work/err")"

# A sudo that asks nothing: apt through it, waiting for the lock, its output in a log.
given 1000 ok 0 "${base[@]/cmake/}"
deps
((status == 0)) || fail "sudo: status $status: $(cat "$work/err")"
expect "sudo" calls "sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update"
expect "sudo" calls "DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends cmake"
expect "sudo" out "Installing: cmake"
expect_not "sudo" out "apt's line"
expect_not "sudo" err "apt's line"
[[ -z $(find "$work" -maxdepth 1 -name 'roadrumbler-deps.*') ]] || fail "sudo: the log stayed"
echo "sudo: $(cat "$work/out")"

# As root, an apt that fails: its last lines and where the rest is.
given 0 none 100 "${base[@]/cmake/}"
deps
((status == 1)) || fail "apt fails: status $status"
expect "apt fails" err "apt-get update failed (status 100); the last lines of $work/roadrumbler-deps."
expect "apt fails" err "E: the last word of apt"
expect_not "apt fails" err "apt's line 100"
(($(wc -l <"$work/err") <= 20)) || fail "apt fails: $(wc -l <"$work/err") lines said"
echo "apt fails: $(head -n 1 "$work/err")"

# Another apt holds dpkg's lock: said, and apt waits for it.
given 0 none 0 "${base[@]/cmake/}"
touch "$work/dpkg/lock-frontend"
python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w"); fcntl.lockf(f, fcntl.LOCK_EX); print(flush=True); time.sleep(60)' \
    "$work/dpkg/lock-frontend" >"$work/locked" &
holder=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/locked ]] && break; sleep 0.05; done
deps
((status == 0)) || fail "a lock held: status $status"
expect "a lock held" err "Waiting for another package manager (process $holder, python3) to let go of dpkg's lock, up to 10 minutes..."
echo "a lock held: $(cat "$work/err")"
kill "$holder"
holder=

# arm64 not yet among the architectures: said before it is added.
given 0 none 0 "${base[@]}" libsdl2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 dpkg-dev file crossbuild-essential-arm64 qemu-user-static lintian
: >"$work/state/foreign"
deps arm64
((status == 0)) || fail "arm64: status $status: $(cat "$work/err")"
expect "arm64" out "Adding the arm64 architecture to dpkg (dpkg --add-architecture arm64)"
expect "arm64" calls "dpkg --add-architecture arm64"
echo "arm64: $(head -n 1 "$work/out")"
echo PASS
