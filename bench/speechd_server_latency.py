#!/usr/bin/env python3
"""End to end through a private, headless speech-dispatcher (for information): the wall time of
`spd-say -w` for one short sentence (client start, connection, synthesis, the server's ALSA
writer into the file plugin, which does not pace), per module.

usage: bench/speechd_server_latency.py [SD_LOFIVOX] [LOFIVOX_CLI] [RUNS]"""

import os
import statistics
import subprocess
import sys
import tempfile
import shutil
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from speechd_harness import PrivateServer  # noqa: E402

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SD_LOFIVOX = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/sd_lofivox")
CLI = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/lofivox-cli")
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 11

folder = tempfile.mkdtemp()
bin_dir = os.path.join(folder, "bin")
os.makedirs(bin_dir)
os.symlink(CLI, os.path.join(bin_dir, "lofivox-cli"))
modules = [("lofivox", SD_LOFIVOX, ""),
           ("lofivox-generic", "sd_generic", os.path.join(root, "speechd", "lofivox-generic.conf")),
           ("espeak-ng", "sd_espeak-ng", "/etc/speech-dispatcher/modules/espeak-ng.conf")]
server = PrivateServer(folder, modules, [bin_dir])
try:
    listed = subprocess.run(["spd-say", "-O"], env=server.client_env, capture_output=True,
                            text=True).stdout.split()
    for name, _, _ in modules:
        if name not in listed:
            print("%-16s not loaded" % name)
            continue
        server.say("-o", name, "Hello world, this is a test.")
        times = []
        for _ in range(RUNS):
            start = time.perf_counter()
            server.say("-o", name, "Hello world, this is a test.")
            times.append((time.perf_counter() - start) * 1000)
        print("%-16s spd-say -w, one sentence: median %.1f ms (min %.1f, max %.1f, %d runs)" %
              (name, statistics.median(times), min(times), max(times), RUNS))
finally:
    server.stop()
    shutil.rmtree(folder, ignore_errors=True)
