"""lofivox.stream: the pieces as they are pulled, the same audio and timings as speak(), the
rendering kept a few pieces ahead and stopped by close(), a with-block, dropping the stream or
a close from another thread; a refused text raised at the end, after the rest."""

import gc
import os
import pathlib
import threading
import time

import pytest

import lofivox
from lofivox import _core

SENTENCES = (pathlib.Path(__file__).resolve().parents[2] / "bench" / "sentences.txt").read_text()
# Far more audio than a few pieces: a stream of it stopped early has rendered little of it.
LONG = SENTENCES * 3
# Pieces the render thread may hold besides those taken: the queue's two and the one it is
# waiting to queue.
AHEAD = 3


def threads_of_this_process():
    return len(os.listdir("/proc/self/task"))


@pytest.mark.parametrize("voice", ["classic", "clear"])
def test_the_pieces_joined_are_the_speech(voice):
    speech = lofivox.speak(SENTENCES, voice=voice)
    pieces = list(lofivox.stream(SENTENCES, voice=voice))
    assert all(0 < len(p.samples) <= _core.max_piece_samples for p in pieces)
    assert all(p.samples.dtype == speech.samples.dtype for p in pieces)
    assert b"".join(p.samples.tobytes() for p in pieces) == speech.samples.tobytes()
    starts = [p.first_sample for p in pieces]
    assert starts == [sum(len(p.samples) for p in pieces[:i]) for i in range(len(pieces))]
    assert [t for p in pieces for t in p.timings] == speech.timings


def test_events_mark_each_sentence_and_word_where_it_starts():
    text = "Caf\u00e9 au lait. Two more words."
    events = [e for p in lofivox.stream(text) for e in p.events]
    words = [e for e in events if e.kind == "word"]
    assert [text[e.text_start : e.text_end] for e in words] == \
        ["Caf\u00e9", "au", "lait", "Two", "more", "words"]
    assert [e.sentence for e in events if e.kind == "sentence"] == [0, 1]
    assert [e.word for e in words] == list(range(6))
    assert [w.start_sample for w in lofivox.speak(text).words] == [e.sample for e in words]


def test_marks_come_with_the_piece_they_fall_in():
    text = '<speak>One two three. <mark name="here"/>Four.</speak>'
    for piece in lofivox.stream(text, ssml=True):
        for mark in piece.marks:
            assert mark.name == "here"
            assert piece.first_sample <= mark.sample <= piece.first_sample + len(piece.samples)
            return
    pytest.fail("no piece carried the mark")


def test_rendering_keeps_only_a_few_pieces_ahead_of_the_reader():
    whole = len(lofivox.speak(LONG).samples)
    pieces = lofivox.stream(LONG)
    for taken in range(1, 6):
        next(pieces)
        assert pieces.samples_rendered <= (taken + AHEAD) * _core.max_piece_samples
    pieces.close()
    assert pieces.samples_rendered < whole // 10


def stop_by_close(pieces):
    pieces.close()


def stop_by_leaving_the_with_block(pieces):
    with pieces:
        next(pieces)


@pytest.mark.parametrize("stop", [stop_by_close, stop_by_leaving_the_with_block])
def test_a_stream_stopped_early_ends_its_render_thread(stop):
    before = threads_of_this_process()
    pieces = lofivox.stream(LONG)
    next(pieces)
    assert threads_of_this_process() == before + 1
    rendered = pieces.samples_rendered
    stop(pieces)
    assert threads_of_this_process() == before
    assert pieces.samples_rendered <= rendered + AHEAD * _core.max_piece_samples
    assert list(pieces) == []
    pieces.close()  # again: nothing happens


def test_a_stream_dropped_after_a_break_ends_its_render_thread():
    before = threads_of_this_process()
    pieces = lofivox.stream(LONG)
    for _ in pieces:
        break
    assert threads_of_this_process() == before + 1
    del pieces
    gc.collect()
    assert threads_of_this_process() == before


def test_a_close_from_another_thread_ends_the_reader_s_iteration():
    pieces = lofivox.stream(LONG)
    first = threading.Event()
    taken = []

    def read():
        for piece in pieces:
            taken.append(piece)
            first.set()
            time.sleep(0.001)  # a reader slower than the rendering, as a player is

    reader = threading.Thread(target=read)
    reader.start()
    assert first.wait(timeout=60)
    pieces.close()
    reader.join(timeout=60)
    assert not reader.is_alive()
    assert 0 < len(taken) < len(list(lofivox.stream(LONG)))
    assert pieces.warnings == []


def test_a_refused_line_of_phoneme_text_is_raised_after_the_rest_was_streamed():
    text = "/HEH4LOW.\nAAX\n/HEH4LOW."
    pieces = lofivox.stream(text, phonetic=True)
    taken = []
    with pytest.raises(lofivox.TextError, match="line 2") as raised:
        for piece in pieces:
            taken.append(piece.samples.tobytes())
    assert raised.value.speech is None
    alone = lofivox.speak("/HEH4LOW.", phonetic=True).samples.tobytes()
    assert b"".join(taken) == alone * 2
    assert list(pieces) == []
