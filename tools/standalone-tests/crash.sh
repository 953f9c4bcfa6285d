#!/usr/bin/env bash
# kill -SEGV leaves a crash log in ~/Documents/Tarnwell Logs/Velorin-arp.txt in the exact line
# format, the process ends by SIGKILL, and a second crash replaces the log.
#
# Usage: crash.sh <Velorin-Arp program> <settings helper> <screenshot folder>
program=${1:?program}
shots=${3:?screenshot folder}
source "$(dirname "$0")/session.sh"
log="$HOME/Documents/Tarnwell Logs/Velorin-arp.txt"

start_x
start_jack

check_log() {
    python3 - "$log" << 'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
assert data, "empty log"
assert data.endswith(b"\r\n"), "the last line does not end with CR LF"
lines = data[:-2].split(b"\r\n")
assert 1 <= len(lines) <= 128, "%d frames" % len(lines)
resolved = re.compile(rb"^(\d+) {0,2} (\S.*?) {0,34} 0x([0-9a-f]{16}) (.+) \+ (-?\d+)$")
# backtrace_symbols' own form: "file(symbol+0x1f) [0x...]", "file(+0x4ee98d) [0x...]", "[0x...]".
system = re.compile(rb"^(.+\([^() ]*?([+-](0x[0-9a-f]+|0))?\) )?\[(0x[0-9a-f]+|\(nil\))\]$")
named = 0
for i, line in enumerate(lines):
    assert b"\n" not in line and b"\r" not in line, "stray line break in frame %d" % i
    m = resolved.match(line)
    if m:
        assert int(m.group(1)) == i, "frame %d numbered %s" % (i, m.group(1))
        number, module = line.split(b" ", 1)[0], m.group(2)
        # Fields padded exactly: the number to 3 characters, the module to 35.
        assert line.index(module) == max(len(number), 3) + 1, "frame %d: number not padded to 3" % i
        assert line.index(b" 0x") == line.index(module) + max(len(module.rstrip()), 35), "frame %d: module not padded to 35" % i
        named += 1
    else:
        assert system.match(line), "frame %d is neither form: %r" % (i, line)
# A sanitized build runs the handler through the sanitizer's own signal interception, whose frames
# come first; the first frame of the program itself is the writer.
runtime = re.compile(rb"lib(asan|ubsan|lsan|clang_rt)[^/]*\.so")
own = [line for line in lines if not runtime.search(line)]
first = resolved.match(own[0]) if own else None
assert first and b"Kesh::Standalone::writeCrashLog" in first.group(4), "the first frame is not the writer: %r" % lines[0]
assert any(b"Velorin-Arp" in l for l in lines), "no frame of the program itself"
print("%d frames, %d named" % (len(lines), named))
PY
}

crash_once() {
    start_program
    sleep 0.5
    end_program kill -SEGV "$app_pid"
    [ "$exit_status" = 137 ] || fail "the crashed program ended with status $exit_status, not by SIGKILL (137)"
    [ -f "$log" ] || fail "no crash log at $log"
}

crash_once
first=$(check_log 2>&1) || fail "the crash log's format: $first"
echo "stale marker" >> "$log"
crash_once
second=$(check_log 2>&1) || fail "the second crash did not replace the log: $second"
grep -q "stale marker" "$log" && fail "the second crash kept the first log"
echo "PASS: first log $first; second log $second"
