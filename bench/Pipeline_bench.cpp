// Benchmarks of each stage and of the whole path over the sentences of bench/sentences.txt:
// time per sentence, bytes of audio and seconds of audio per CPU second (the real-time factor).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "lofivox/lofivox.h"
#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "translator/Request.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/WaveImage.h"

using namespace lofivox;

namespace {

// One sentence of the set, with what the earlier stages make of it, so that each benchmark
// times its own stage alone.
struct Sentence {
  std::string english;
  uint8_t phonemeText[RequestBufferSize];  // the translation, ended by TextEnd
  PhonemeList prepared;                    // the list after preparePhonemes
  int64_t samples;                         // audio the whole path makes of it
};

struct SentenceSet {
  std::vector<Sentence> sentences;
  std::string wholeText;  // the sentences joined by blanks, as one text
  int64_t samples = 0;
  int64_t wholeTextSamples = 0;
};

const char* sentencesPath() {
  const char* path = std::getenv("LOFIVOX_BENCH_SENTENCES");
  return path != nullptr ? path : LOFIVOX_BENCH_SENTENCES;
}

SentenceSet loadSentences() {
  SentenceSet set;
  std::ifstream file(sentencesPath());
  if (!file) {
    std::fprintf(stderr, "lofivox_bench: cannot read %s\n", sentencesPath());
    std::exit(1);
  }
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    Sentence s{};
    s.english = line;
    if (makeRequest(line.c_str(), false, s.phonemeText) != SpeakOutcome::Spoken) {
      std::fprintf(stderr, "lofivox_bench: not translated: %s\n", line.c_str());
      std::exit(1);
    }
    PhonemeEngine engine;
    setInput(engine, s.phonemeText);
    if (!preparePhonemes(engine)) {
      std::fprintf(stderr, "lofivox_bench: phoneme text refused: %s\n", line.c_str());
      std::exit(1);
    }
    s.prepared = engine.list;
    s.samples = static_cast<int64_t>(renderWave(line, RenderOptions{}).size() - WaveHeaderSize);
    set.samples += s.samples;
    if (!set.wholeText.empty()) set.wholeText += ' ';
    set.wholeText += line;
    set.sentences.push_back(s);
  }
  set.wholeTextSamples =
      static_cast<int64_t>(renderWave(set.wholeText, RenderOptions{}).size() - WaveHeaderSize);
  return set;
}

const SentenceSet& sentenceSet() {
  static const SentenceSet set = loadSentences();
  return set;
}

// The counters of one run over `sentences` sentences that stand for `samples` of audio.
void reportAudio(benchmark::State& state, int64_t sentences, int64_t samples) {
  const double seconds = static_cast<double>(samples) / SampleRateHz;
  state.SetBytesProcessed(state.iterations() * samples);
  state.counters["audio_s"] = seconds;
  state.counters["realtime"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_sentence"] = benchmark::Counter(
      static_cast<double>(sentences),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// English text to phoneme text: upper-casing and the rule translator.
void BM_Translate(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  uint8_t buffer[RequestBufferSize];
  for (auto _ : state) {
    for (const Sentence& s : set.sentences) {
      benchmark::DoNotOptimize(makeRequest(s.english.c_str(), false, buffer));
      benchmark::ClobberMemory();
    }
  }
  reportAudio(state, static_cast<int64_t>(set.sentences.size()), set.samples);
}

// Phoneme text to the processed list: parse, rewrite, stress, lengths, plosives, pauses.
void BM_Prepare(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  PhonemeEngine engine;
  for (auto _ : state) {
    for (const Sentence& s : set.sentences) {
      setInput(engine, s.phonemeText);
      benchmark::DoNotOptimize(preparePhonemes(engine));
      benchmark::ClobberMemory();
    }
  }
  reportAudio(state, static_cast<int64_t>(set.sentences.size()), set.samples);
}

// The processed list to samples in an open image: chunking, frames, generator, noise and the
// timed output.
void BM_Render(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  ClassicState voice;
  WaveImage& image = voice.output.image;
  beginImage(image);
  setSampleRate(image, SampleRateHz);
  int64_t samples = 0;
  for (auto _ : state) {
    samples = 0;
    for (const Sentence& s : set.sentences) {
      beginPassage(voice);
      image.writePosition = image.start + WaveHeaderSize;
      ChunkCursor cursor;
      RenderChunk chunk;
      while (nextChunk(s.prepared, cursor, chunk)) renderChunk(voice, chunk);
      samples += static_cast<int64_t>(sampleCount(image));
      benchmark::ClobberMemory();
    }
  }
  reportAudio(state, static_cast<int64_t>(set.sentences.size()), samples);
}

// The whole path, one call of renderWave per sentence: English text to a WAV image in memory.
void BM_RenderWave(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  const RenderOptions options;
  for (auto _ : state) {
    for (const Sentence& s : set.sentences) {
      benchmark::DoNotOptimize(renderWave(s.english, options));
    }
  }
  reportAudio(state, static_cast<int64_t>(set.sentences.size()), set.samples);
}

// The whole path for the set as one text, which the library cuts into passages itself.
void BM_RenderWaveWholeText(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  const RenderOptions options;
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderWave(set.wholeText, options));
  }
  reportAudio(state, static_cast<int64_t>(set.sentences.size()), set.wholeTextSamples);
}

// Cutting the whole text into passages alone (each cut is found by translating prefixes).
void BM_Translate_WholeText(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  for (auto _ : state) {
    benchmark::DoNotOptimize(translate(set.wholeText));
  }
  reportAudio(state, static_cast<int64_t>(set.sentences.size()), set.wholeTextSamples);
}

// The pronouncing dictionary alone: every word of the set (runs of letters and apostrophes)
// looked up once per iteration; the rate is words per second.
void BM_DictionaryLookup(benchmark::State& state) {
  const SentenceSet& set = sentenceSet();
  std::vector<std::string> words;
  std::string word;
  for (char c : set.wholeText + " ") {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  const Dictionary dictionary;
  for (auto _ : state) {
    for (const std::string& w : words) benchmark::DoNotOptimize(dictionary.lookup(w));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}

}  // namespace

// "--once" runs every benchmark for exactly one iteration, for instruction counts under
// valgrind --tool=callgrind --toggle-collect='*BM_*'.
int main(int argc, char** argv) {
  bool once = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--once") == 0) {
      once = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  const struct {
    const char* name;
    void (*function)(benchmark::State&);
  } benchmarks[] = {
      {"BM_Translate", BM_Translate},
      {"BM_Prepare", BM_Prepare},
      {"BM_Render", BM_Render},
      {"BM_RenderWave", BM_RenderWave},
      {"BM_RenderWaveWholeText", BM_RenderWaveWholeText},
      {"BM_Translate_WholeText", BM_Translate_WholeText},
      {"BM_DictionaryLookup", BM_DictionaryLookup},
  };
  for (const auto& b : benchmarks) {
    benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(b.name, b.function);
    if (once) registered->Iterations(1);
  }
  sentenceSet();  // loaded before the clock runs
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
