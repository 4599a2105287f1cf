// lofivox._core, the extension under the Python package: renderings, pieces, voices and
// phoneme text over the C++ API, the interpreter's lock released while rendering; results as
// plain values for lofivox/__init__.py, which raises the errors. Tested by python/tests/.
#include <nanobind/nanobind.h>
#include <nanobind/ndarray.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lofivox/lofivox.h"
#include "python/PieceStream.h"
#include "python/SpeechOptions.h"

namespace nb = nanobind;
using namespace nb::literals;

namespace lofivox::python {

// The clear voice's samples are handed to NumPy as native int16 over the little-endian bytes.
static_assert(std::endian::native == std::endian::little, "16-bit samples are read in place");

constexpr size_t WaveHeaderBytes = 44;

// A finished rendering with what it was made from, so that its subtitles and playback can be
// made again from the same text and options.
struct Rendering {
  std::string text;
  RenderOptions options;
  RenderResult result;
  std::vector<uint8_t> wave;  // the whole WAV image
};

using SampleArray = nb::ndarray<nb::numpy, nb::ro, nb::ndim<1>>;

// Library strings are UTF-8, but a passage of phoneme text may be cut inside a character:
// such bytes are replaced, never raised over.
nb::str textOf(const std::string& s) {
  return nb::steal<nb::str>(
      PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace"));
}

nb::list textsOf(const std::vector<std::string>& strings) {
  nb::list out;
  for (const std::string& s : strings) out.append(textOf(s));
  return out;
}

// The text of a call as UTF-8, copied here rather than by an argument caster, which may not
// fail: a text too large for memory is a MemoryError, a lone surrogate a UnicodeEncodeError.
std::string utf8Of(const nb::str& text) {
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) throw nb::python_error();
  return std::string(bytes, static_cast<size_t>(size));
}

size_t bytesPerSample(SampleFormat format) {
  return format == SampleFormat::S16LE ? 2 : 1;
}

nb::dlpack::dtype dtypeOf(SampleFormat format) {
  return format == SampleFormat::S16LE ? nb::dtype<int16_t>() : nb::dtype<uint8_t>();
}

// Samples in place, kept alive by `owner`.
SampleArray samplesAt(const uint8_t* bytes, size_t count, SampleFormat format, nb::handle owner) {
  return SampleArray(bytes, {count}, owner, {}, dtypeOf(format));
}

// Samples that move into the array, freed with it.
SampleArray samplesOwned(std::vector<uint8_t>&& bytes, SampleFormat format) {
  auto* held = new std::vector<uint8_t>(std::move(bytes));
  nb::capsule owner(held, [](void* p) noexcept { delete static_cast<std::vector<uint8_t>*>(p); });
  return samplesAt(held->data(), held->size() / bytesPerSample(format), format, owner);
}

nb::tuple timingOf(const PhonemeTiming& t) {
  return nb::make_tuple(textOf(t.name), t.phoneme, t.stress, t.piece, t.startSample, t.endSample,
                        t.startMs, t.endMs, t.word, t.textStart, t.textEnd);
}

template <typename Timings>
nb::list timingsOf(const Timings& timings) {
  nb::list out;
  for (const PhonemeTiming& t : timings) out.append(timingOf(t));
  return out;
}

template <typename Marks>
nb::list marksOf(const Marks& marks) {
  nb::list out;
  for (const MarkTiming& m : marks) out.append(nb::make_tuple(textOf(m.name), m.sample, m.ms));
  return out;
}

nb::list eventsOf(const std::vector<SpeechEvent>& events) {
  nb::list out;
  for (const SpeechEvent& e : events) {
    out.append(nb::make_tuple(e.kind == SpeechEventKind::SentenceStart ? "sentence" : "word",
                              e.sample, e.ms, e.sentence, e.word, e.textStart, e.textEnd));
  }
  return out;
}

// How a rendering ended: (status, error, warning, notices, clipped samples).
nb::tuple endingOf(const RenderResult& r) {
  return nb::make_tuple(static_cast<int>(r.status), textOf(r.error), textOf(r.warning),
                        textsOf(r.notices), r.clippedSamples);
}

nb::tuple optionsOutcome(std::optional<std::string> voice, std::optional<long long> rate,
                         std::optional<long long> pitch, std::optional<long long> volume, bool ssml,
                         bool phonetic, bool rulesOnly, std::optional<nb::bytes> dictionaryPath,
                         std::vector<std::pair<std::string, std::string>> entries) {
  Choices choices;
  choices.voice = std::move(voice);
  choices.rate = rate;
  choices.pitch = pitch;
  choices.volume = volume;
  choices.ssml = ssml;
  choices.phonetic = phonetic;
  choices.rulesOnly = rulesOnly;
  // The file name's bytes as the file system has them: a name need not be UTF-8.
  if (dictionaryPath) {
    choices.dictionaryPath.emplace(dictionaryPath->c_str(), dictionaryPath->size());
  }
  for (auto& [word, phonemes] : entries) {
    choices.dictionaryEntries.push_back({std::move(word), std::move(phonemes)});
  }
  OptionsOutcome outcome = makeOptions(choices);
  nb::object options =
      outcome.problem == ChoiceProblem::None ? nb::cast(std::move(outcome.options)) : nb::none();
  return nb::make_tuple(options, static_cast<int>(outcome.problem), textOf(outcome.message),
                        outcome.errorNumber, textsOf(outcome.notices));
}

Rendering render(const nb::str& text, const RenderOptions& options) {
  Rendering r{utf8Of(text), options, {}, {}};
  nb::gil_scoped_release unlocked;
  r.wave = renderWave(r.text, r.options, &r.result);
  return r;
}

// Playback takes as long as the audio: it runs on a thread of its own while this one looks
// for a signal (Ctrl-C) every few tens of milliseconds, and a signal cancels it.
nb::tuple playAloud(const std::string& text, const RenderOptions& options,
                    const std::string& device) {
  CancelToken cancel;
  RenderResult result;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool outOfMemory = false;
  std::thread player([&] {
    makeExceptionState();
    RenderResult played;
    bool failed = false;
    try {
      played = play(text, options, device, &cancel);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    std::lock_guard<std::mutex> lock(mutex);
    result = std::move(played);
    outOfMemory = failed;
    done = true;
    ended.notify_all();
  });
  bool interrupted = false;
  for (;;) {
    {
      nb::gil_scoped_release unlocked;
      std::unique_lock<std::mutex> lock(mutex);
      if (ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) break;
    }
    if (PyErr_CheckSignals() != 0) {
      interrupted = true;
      cancel.cancel();
      break;
    }
  }
  {
    nb::gil_scoped_release unlocked;
    player.join();
  }
  // The signal handler's exception (KeyboardInterrupt) is already set: nanobind hands it on.
  if (interrupted) throw nb::python_error();
  if (outOfMemory) throw std::bad_alloc();  // MemoryError
  return nb::make_tuple(static_cast<int>(result.status), textOf(result.error));
}

nb::tuple phonemePiecesOf(const nb::str& given, const RenderOptions& options) {
  const std::string text = utf8Of(given);
  RenderResult result;
  std::vector<std::string> pieces;
  {
    nb::gil_scoped_release unlocked;
    pieces = phonemePieces(text, options, &result);
  }
  return nb::make_tuple(textsOf(pieces), endingOf(result));
}

nb::list voiceList() {
  nb::list out;
  for (const VoiceInfo& v : voices()) {
    out.append(nb::make_tuple(textOf(v.name), textOf(v.description), textOf(v.engine),
                              v.voice.speed, v.voice.pitch, v.voice.mouth, v.voice.throat));
  }
  return out;
}

nb::list visemesOf(const Rendering& r) {
  nb::list out;
  for (const VisemeSpan& v : visemes(r.result)) {
    out.append(
        nb::make_tuple(visemeName(v.viseme), v.startSample, v.endSample, v.startMs, v.endMs));
  }
  return out;
}

// The next piece as (samples, first sample, timings, marks, events), or None at the end.
nb::object nextPiece(PieceStream& stream) {
  StreamPiece piece;
  bool got = false;
  {
    nb::gil_scoped_release unlocked;
    got = stream.next(piece);
  }
  if (!got) return nb::none();
  const SampleFormat format = piece.format;
  return nb::make_tuple(samplesOwned(std::move(piece.bytes), format), piece.firstSample,
                        timingsOf(piece.timings), marksOf(piece.marks), eventsOf(piece.events));
}

void bindRendering(nb::module_& m) {
  nb::class_<Rendering>(m, "Rendering")
      .def_prop_ro("ending", [](const Rendering& r) { return endingOf(r.result); })
      .def("samples",
           [](nb::handle self) {
             const Rendering& r = nb::cast<const Rendering&>(self);
             const size_t width = bytesPerSample(r.result.format);
             const size_t bytes =
                 r.wave.size() > WaveHeaderBytes ? r.wave.size() - WaveHeaderBytes : 0;
             const uint8_t* at = bytes > 0 ? r.wave.data() + WaveHeaderBytes : nullptr;
             return samplesAt(at, bytes / width, r.result.format, self);
           })
      .def("wave",
           [](nb::handle self) {
             const Rendering& r = nb::cast<const Rendering&>(self);
             return samplesAt(r.wave.data(), r.wave.size(), SampleFormat::U8, self);
           })
      .def("phonemes", [](const Rendering& r) { return textsOf(r.result.phonemes); })
      .def("timings", [](const Rendering& r) { return timingsOf(r.result.timings); })
      .def("marks", [](const Rendering& r) { return marksOf(r.result.marks); })
      .def("visemes", &visemesOf)
      .def("subtitles",
           [](const Rendering& r, bool webVtt) {
             return textOf(subtitles(r.result, r.text, r.options,
                                     webVtt ? SubtitleFormat::WebVtt : SubtitleFormat::Srt));
           })
      .def("play", [](const Rendering& r, const std::string& device) {
        return playAloud(r.text, r.options, device);
      });
}

void bindStream(nb::module_& m) {
  nb::class_<PieceStream>(m, "PieceStream")
      .def(
          "__init__",
          [](PieceStream* stream, const nb::str& text, const RenderOptions& options) {
            new (stream) PieceStream(utf8Of(text), options);
          },
          "text"_a, "options"_a)
      .def("next", &nextPiece)
      .def("close", &PieceStream::close, nb::call_guard<nb::gil_scoped_release>())
      .def_prop_ro("ending",
                   [](const PieceStream& s) -> nb::object {
                     if (s.outOfMemory()) return nb::none();
                     return endingOf(s.result());
                   })
      .def_prop_ro("samples_rendered", &PieceStream::samplesRendered);
}

}  // namespace lofivox::python

NB_MODULE(_core, m) {
  using namespace lofivox::python;
  m.attr("version") = LOFIVOX_VERSION_STRING;
  m.attr("sample_rate") = lofivox::SampleRateHz;
  m.attr("max_piece_samples") = lofivox::MaxPieceSamples;
  m.attr("playback") = LOFIVOX_PYTHON_PLAYBACK != 0;
  nb::class_<lofivox::RenderOptions>(m, "Options");
  m.def("options", &optionsOutcome, "voice"_a.none(), "rate"_a.none(), "pitch"_a.none(),
        "volume"_a.none(), "ssml"_a, "phonetic"_a, "rules_only"_a, "dictionary_path"_a.none(),
        "entries"_a);
  bindRendering(m);
  bindStream(m);
  m.def("render", &render, "text"_a, "options"_a);
  m.def("phoneme_pieces", &phonemePiecesOf, "text"_a, "options"_a);
  m.def("ipa_text",
        [](const nb::str& phonemes) { return textOf(lofivox::ipaText(utf8Of(phonemes))); });
  m.def("voices", &voiceList);
}
