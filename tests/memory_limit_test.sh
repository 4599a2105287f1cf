#!/usr/bin/env bash
# Memory that runs out under `ulimit -v` (prlimit): lofivox-cli and lofivox end with the one line
# "out of memory" and status 1; sd_lofivox answers the command with an error (a message it
# began ends with 703), logs one line and goes on with the next command. Plain builds only:
# the sanitizers reserve more address space than any limit here leaves.
# usage: memory_limit_test.sh LOFIVOX_CLI LOFIVOX SD_LOFIVOX
set -u
cli=$1 prog=$2 sd=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/harness.sh"

# 20 MB of text, held whole by the jobs that read all of it first.
yes 'Hello there, how are you today? ' | head -c 20000000 >"$work/big.txt"
arg=$(yes 'a. ' | head -c 120000 | tr -d '\n')

# -- The programs: status 1 and one line ---------------------------------------------------
# limit (kB)|program|its name|arguments
cases=(
  "200000|$cli|lofivox-cli|--trace -f $work/big.txt"
  "200000|$cli|lofivox-cli|-m -q -f $work/big.txt"
  "200000|$cli|lofivox-cli|--words /dev/null -w $work/oom.wav -f $work/big.txt"
)
for c in "${cases[@]}"; do
  IFS='|' read -r limit program name args <<<"$c"
  (ulimit -v "$limit" && exec "$program" $args) >/dev/null 2>"$work/err"
  status=$?
  if [ $status = 1 ] && [ "$(cat "$work/err")" = "$name: out of memory" ]; then
    pass
  else
    fail "$name $args under ulimit -v $limit: status $status, $(head -c 300 "$work/err")"
  fi
done
check [ ! -e "$work/oom.wav" ]  # the WAV file begun is removed, as after a write error
# lofivox takes its text from its arguments only, and holds only a passage's sound: 1.4 MB
# of text runs out of memory only under a limit that leaves little beyond the program itself.
# So the limit starts half a megabyte above the least under which the loader finds room for
# the program and its arguments (just above it, the C++ runtime has none left to throw in),
# and rises in steps: each run that has not got past holding the text within 5 s ends with
# status 1 and the one line, and some do.
args=()
for i in $(seq 12); do args+=("$arg"); done
floor=2000
while [ $floor -le 40000 ]; do
  probe=$( (prlimit --as=$((floor * 1024)) "$prog" "${args[@]}" >/dev/null 2>&1; echo $?) 2>/dev/null)
  [ "$probe" != 127 ] && break
  floor=$((floor + 250))
done
ran_out=0
for ((limit = floor + 500; limit <= 40000; limit += 250)); do
  timeout 5 prlimit --as=$((limit * 1024)) "$prog" "${args[@]}" >/dev/null 2>"$work/err"
  status=$?
  [ $status = 1 ] && [ "$(cat "$work/err")" = "lofivox: out of memory" ] || break
  ran_out=$((ran_out + 1))
done
check [ $ran_out -gt 0 ]
# Where it stopped: the text held (spoken, still speaking, or no room for the sound library).
case $status in
  0 | 124) pass ;;
  1) check grep -q "^lofivox: cannot play: " "$work/err" ;;
  *) fail "lofivox under $limit kB: status $status, $(head -c 300 "$work/err")" ;;
esac

# -- sd_lofivox: an error answer, and it stays up --------------------------------------------
HERE=$here python3 - "$sd" "$work/big.txt" "$work/sd.log" <<'PYTHON'
import os
import sys

sys.path.insert(0, os.environ["HERE"])
from speechd_harness import Checks, Module  # noqa: E402

sd, big, log = sys.argv[1:]
check = Checks()
m = Module(["bash", "-c", 'ulimit -v 200000 && exec "$0" ""', sd],
           log=open(log, "w"))
try:
    m.start()
    with open(big) as f:
        text = f.read(15 * 1024 * 1024)
    lines = ["<speak>"] + [text[i:i + 100000] for i in range(0, len(text), 100000)] + ["</speak>"]
    reply = m.speak("\n".join(lines))
    events = m.events_until_end(timeout=60)
    check("a message too large for memory: begun, then 703",
          reply[-1] == "200 OK SPEAKING" and [e.kind for e in events] == ["701", "703"],
          (reply, events))
    reply = m.speak("Hello.")
    events = m.events_until_end()
    check("the next message is spoken", reply[-1] == "200 OK SPEAKING" and
          events and events[-1].kind == "702", (reply, events))
finally:
    status = m.close()
check("QUIT: status 0", status == 0, status)
with open(log) as f:
    told = f.read()
check("one line in the log", told == "sd_lofivox: out of memory\n", told)
sys.exit(1 if check.failed else 0)
PYTHON
check [ $? = 0 ]

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
