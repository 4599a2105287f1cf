#!/usr/bin/env python3
"""Words wrong, as pocketsphinx hears the listening kit's sentences (../shared/listen), spoken
through a private speech-dispatcher by sd_lofivox and by espeak-ng's module at rates 0 and
+100: the kit's asr_wer.py with bench/speechd_say_wav.py as its engine, one message at a time.

usage: bench/speechd_recognizer.py [SD_LOFIVOX] [KIT] [RATES] [MODULES]
  (default build/sd_lofivox, the kit found beside the repository as bench/listen.sh finds it,
  rates 0,100 and both modules, lofivox,espeak-ng)"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests"))
from speechd_harness import PrivateServer  # noqa: E402

SD_LOFIVOX = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/sd_lofivox")
KIT = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else next(
    (k for k in (os.path.join(os.path.dirname(ROOT), "shared", "listen"),
                 os.path.join(os.path.dirname(os.path.dirname(ROOT)), "shared", "listen"))
     if os.path.isdir(k)), None)
RATES = (sys.argv[3] if len(sys.argv) > 3 else "0,100").split(",")
ONLY = (sys.argv[4] if len(sys.argv) > 4 else "lofivox,espeak-ng").split(",")
MODULES = [("lofivox", SD_LOFIVOX, os.path.join(ROOT, "programs", "sd_lofivox", "lofivox.conf")),
           ("espeak-ng", "sd_espeak-ng", "/etc/speech-dispatcher/modules/espeak-ng.conf")]


def main():
    if KIT is None:
        sys.exit("speechd_recognizer.py: no listening kit found; give its folder")
    folder = tempfile.mkdtemp()
    server = PrivateServer(folder, MODULES)
    say = os.path.join(HERE, "speechd_say_wav.py")
    try:
        print("| module | rate | words wrong, floor | clean |")
        print("|---|---|---|---|")
        for name in (m[0] for m in MODULES if m[0] in ONLY):
            for rate in RATES:
                engine = "cmd:python3 %s %s %s %s {text} {wav}" % (say, folder, name, rate)
                out = subprocess.run(
                    [sys.executable, os.path.join(KIT, "asr_wer.py"), engine,
                     os.path.join(KIT, "sentences-dev.txt"), "-j", "1"],
                    capture_output=True, text=True).stdout
                figures = {c: re.search(r"WER %-5s all\s+([\d.]+%%)" % c, out)
                           for c in ("floor", "clean")}
                print("| %s | %s | %s | %s |" % (name, rate, *(
                    m.group(1) if m else "-" for m in (figures["floor"], figures["clean"]))))
    finally:
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
