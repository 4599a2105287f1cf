"""The Python package's overhead and its renderings in threads: lofivox.speak against the C
API's lofivox_render_wave (through ctypes, the same options: timings kept) on each sentence of
bench/sentences.txt in both voices, then a paragraph rendered again and again by 1, 2 and 4
Python threads at once: the paragraph of bench/lofivox_threads_bench (the first six
sentences), so that the two compare. Run by bench/python.sh, which makes the virtual
environment.
usage: python.py LIBRARY   (LIBRARY: the path of liblofivox.so.0)"""

import ctypes
import importlib.util
import os
import pathlib
import sys
import threading
import time

import lofivox

HERE = pathlib.Path(__file__).resolve().parent
SENTENCES = (HERE / "sentences.txt").read_text().splitlines()
PARAGRAPH = "".join(s + " " for s in SENTENCES[:6])
ROUNDS = 7  # the best round of each counts: the least disturbed by the rest of the machine
REPEATS = 20  # passes over the sentences in one round
THREAD_SECONDS = 0.5  # about the work of each thread: long beside starting the threads


def c_api(path):
    """The C API through the example's own ctypes declarations."""
    found = importlib.util.spec_from_file_location("speak", HERE.parent / "examples" / "speak.py")
    example = importlib.util.module_from_spec(found)
    found.loader.exec_module(example)
    return example, example.load(path)


def c_renderer(example, lib, voice):
    options = example.Options()
    lib.lofivox_options_init(ctypes.byref(options))
    options.voice_name = voice.encode()
    options.collect_timings = 1
    encoded = [s.encode() for s in SENTENCES]

    def render_all():
        for text in encoded:
            result = ctypes.c_void_p()
            status = lib.lofivox_render_wave(text, len(text), ctypes.byref(options), None,
                                             ctypes.byref(result))
            assert status == example.OK, status
            lib.lofivox_result_free(result)

    return render_all


def python_renderer(voice):
    def render_all():
        for text in SENTENCES:
            lofivox.speak(text, voice=voice)

    return render_all


def best_of_each(*renderers):
    """Seconds per sentence of each renderer, their rounds taken in turn so that the rest of
    the machine disturbs them alike."""
    best = [float("inf")] * len(renderers)
    for _ in range(ROUNDS):
        for i, render_all in enumerate(renderers):
            start = time.perf_counter()
            for _ in range(REPEATS):
                render_all()
            best[i] = min(best[i], time.perf_counter() - start)
    return [b / (REPEATS * len(SENTENCES)) for b in best]


def in_threads(count, voice, passes):
    """Seconds for `count` threads each rendering the paragraph `passes` times at once, and the
    cores they kept busy meanwhile (CPU seconds over seconds): about 1 if they took turns."""
    best, busy = float("inf"), 0.0
    for _ in range(ROUNDS):
        ready = threading.Barrier(count + 1)

        def work():
            ready.wait()
            for _ in range(passes):
                lofivox.speak(PARAGRAPH, voice=voice)

        threads = [threading.Thread(target=work) for _ in range(count)]
        for t in threads:
            t.start()
        ready.wait()
        start, cpu = time.perf_counter(), time.process_time()
        for t in threads:
            t.join()
        took = time.perf_counter() - start
        if took < best:
            best, busy = took, (time.process_time() - cpu) / took
    return best, busy


def main():
    example, lib = c_api(sys.argv[1])
    print(f"lofivox {lofivox.__version__}, {len(SENTENCES)} sentences, best of {ROUNDS} rounds "
          f"of {REPEATS} passes; load average {os.getloadavg()[0]:.1f}")
    print(f"{'voice':<8} {'C API':>10} {'speak()':>10} {'overhead':>9}")
    passes = {}
    for voice in ("classic", "clear"):
        c, py = best_of_each(c_renderer(example, lib, voice), python_renderer(voice))
        print(f"{voice:<8} {c * 1e6:>7.1f} us {py * 1e6:>7.1f} us {(py / c - 1) * 100:>8.1f}%")
        passes[voice] = max(1, round(THREAD_SECONDS / (py * 6)))
    print(f"{'voice':<8} {'threads':>7} {'seconds':>8} {'speed-up':>8} {'cores busy':>10}")
    for voice in ("classic", "clear"):
        alone = in_threads(1, voice, passes[voice])
        one = alone[0]
        for count in (1, 2, 4):
            took, busy = alone if count == 1 else in_threads(count, voice, passes[voice])
            print(f"{voice:<8} {count:>7} {took:>8.3f} {count * one / took:>7.2f}x {busy:>10.2f}")


if __name__ == "__main__":
    main()
