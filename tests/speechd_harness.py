"""A speech-dispatcher output module driven over its standard input and output, as the server
drives it: commands out, replies and events (with the time each arrived) in. Used by
tests/speechd_module_test.py and bench/speechd_latency.py."""

import fcntl
import os
import select
import subprocess
import sys
import time

ESCAPE = 0x7D


class Checks:
    """The tests' tally: one line per check, and the closing 'N passed, N failed' line."""

    def __init__(self):
        self.passed = self.failed = 0

    def __call__(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print("ok - " + name)
        else:
            self.failed += 1
            print("not ok - %s %s" % (name, detail))

    def finish(self):
        print("%d passed, %d failed" % (self.passed, self.failed))
        sys.exit(1 if self.failed else 0)


def unescape(payload):
    # Every escape byte leads a pair, and a pair's second byte is never the escape byte, so
    # the pairs that stand for LF are exactly the occurrences of ESCAPE 0x2A.
    return payload.replace(b"\x7d\x2a", b"\n").replace(b"\x7d\x5d", b"\x7d")


class Event:
    """One reply or event: kind is 'audio', 'mark' or the code ('701', '702', ...)."""

    def __init__(self, kind, at, lines, samples=b"", name=""):
        self.kind, self.at, self.lines, self.samples, self.name = kind, at, lines, samples, name

    def __repr__(self):
        if self.kind == "audio":
            return "audio(%d)" % (len(self.samples) // 2)
        if self.kind == "mark":
            return "mark(%s)" % self.name
        return self.kind


class Module:
    def __init__(self, argv, log=None):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=log if log is not None else subprocess.DEVNULL)
        self.buffer = b""
        self.sent_at = None

    def send(self, *lines):
        data = b"".join((l.encode() if isinstance(l, str) else l) + b"\n" for l in lines)
        self.sent_at = time.perf_counter()
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def samples_in_flight(self):
        """How many 16-bit samples can already be on their way when a command is sent: those
        this reader has taken but not parsed and those the pipe holds (each sample is at
        least two bytes there)."""
        # 1032 is F_GETPIPE_SZ on Linux; older Pythons lack the name.
        pipe = fcntl.fcntl(self.proc.stdout.fileno(), getattr(fcntl, "F_GETPIPE_SZ", 1032))
        return (len(self.buffer) + pipe) // 2

    def line(self, timeout=5.0):
        """The next output line (without its LF) and the time it arrived; None on timeout or
        at the end of the output."""
        deadline = time.perf_counter() + timeout
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.perf_counter()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return None, None
            chunk = os.read(fd, 1 << 16)
            if not chunk:
                return None, None
            self.buffer += chunk
        at = time.perf_counter()
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line, at

    def reply(self, timeout=5.0):
        """The lines of one reply, up to its 'NNN ' line."""
        lines = []
        while True:
            line, _ = self.line(timeout)
            if line is None:
                return lines
            lines.append(line.decode(errors="replace"))
            if len(line) >= 4 and line[3:4] == b" ":
                return lines

    def event(self, timeout=5.0):
        """The next reply or event; an audio block decoded."""
        first, at = self.line(timeout)
        if first is None:
            return None
        if first.startswith(b"705-"):
            lines, payload = [first], b""
            while True:
                line, _ = self.line(timeout)
                if line is None:
                    return None
                if line.startswith(b"705-AUDIO\0"):
                    payload = unescape(line[len(b"705-AUDIO\0"):])
                elif line == b"705 AUDIO":
                    return Event("audio", at, lines, samples=payload)
                else:
                    lines.append(line)
        if first.startswith(b"700-"):
            end, _ = self.line(timeout)
            return Event("mark", at, [first, end], name=first[4:].decode(errors="replace"))
        text = first.decode(errors="replace")
        return Event(text[:3], at, [text])

    def events_until_end(self, timeout=5.0):
        """Events up to and including 702, 703 or 704."""
        events = []
        while True:
            e = self.event(timeout)
            if e is None:
                return events
            events.append(e)
            if e.kind in ("702", "703", "704"):
                return events

    def start(self, loglevel=4):
        """The server's start-up sequence; the replies of each step."""
        self.send("INIT")
        replies = {"INIT": self.reply()}
        self.send("AUDIO", "audio_output_method=server", ".")
        replies["AUDIO"] = self.reply() + self.reply()
        self.send("LOGLEVEL", "log_level=%d" % loglevel, ".")
        replies["LOGLEVEL"] = self.reply() + self.reply()
        self.send("LIST VOICES")
        replies["LIST VOICES"] = self.reply()
        return replies

    def set(self, **settings):
        lines = ["%s=%s" % item for item in settings.items()]
        self.send("SET", *lines, ".")
        return self.reply() + self.reply()

    def speak(self, text, command="SPEAK"):
        """Sends a message; returns the replies to the command and to its text."""
        self.send(command)
        first = self.reply()
        self.send(*[("." + l if l.startswith(".") else l) for l in text.split("\n")], ".")
        return first + self.reply()

    def close(self):
        """QUIT, then the process's end; killed (by its own id) if it does not go."""
        try:
            self.send("QUIT")
            self.reply(timeout=2.0)
        except (BrokenPipeError, OSError):
            pass
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            return self.proc.wait(timeout=2.0)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait()


class PrivateServer:
    """A speech-dispatcher of its own in a scratch folder, headless: the system configuration
    with ALSA output into the file plugin (raw files in the folder) and the given AddModule
    lines. Stopped, by its own process id, by stop()."""

    def __init__(self, folder, add_modules, path_dirs=()):
        import shutil
        home = os.path.join(folder, "home")
        conf = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(os.path.join(conf, "modules"), exist_ok=True)
        for d in ("run", "log"):
            os.makedirs(os.path.join(folder, d), exist_ok=True)
        os.chmod(os.path.join(folder, "run"), 0o700)
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write('pcm.!default {\n type file\n slave.pcm "null"\n file "%s/cap.raw"\n'
                    ' format "raw"\n truncate false\n}\n' % folder)
        shutil.copy("/etc/speech-dispatcher/speechd.conf", os.path.join(conf, "speechd.conf"))
        with open(os.path.join(conf, "speechd.conf"), "a") as f:
            f.write('AudioOutputMethod "alsa"\n' + "".join(
                'AddModule "%s" "%s" "%s"\n' % m for m in add_modules))
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=os.path.join(folder, "run"),
                   PATH=":".join(list(path_dirs) + [os.environ.get("PATH", "/usr/bin:/bin")]))
        self.sock = os.path.join(folder, "sock")
        self.log = open(os.path.join(folder, "log", "stdout"), "w")
        self.proc = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", self.sock, "-L",
             os.path.join(folder, "log"), "-P", os.path.join(folder, "pid")],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists(self.sock) and time.time() < deadline:
            time.sleep(0.02)
        # Clients talk to this server only: never start another.
        self.client_env = dict(env, SPEECHD_ADDRESS="unix_socket:" + self.sock,
                               SPEECHD_CMD="/bin/false")

    def say(self, *args):
        subprocess.run(["spd-say", "-w", "-l", "en", *args], env=self.client_env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
