// Turns on the one classic engine: a lock, and a copy of every piece of its global state, so
// that renderings from several threads can interleave piece by piece, each going on from
// where its own last piece left the engine. Tested by tests/Api_test.cpp.
#pragma once

#include <cstdint>
#include <mutex>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "render/FrameBuilder.h"
#include "render/SampleOutput.h"
#include "render/VoiceSettings.h"
#include "translator/RuleTranslator.h"

namespace lofivox {

// Everything the engine keeps between two requests (the image and the chunk observer are set
// up afresh for every piece instead).
struct EngineState {
  PhonemeList list;
  uint8_t text[PhonemeTextSize];
  RenderChunk chunk;
  VoiceSettings voice;
  PhonemeFormants formants;
  FrameTables frames;
  int32_t frameStarts[256];
  uint8_t voicedNoise;
  SampleOutput output;
  uint8_t working[WorkingCopySize];
};

// Held while one piece is rendered; the engine's globals belong to the holder. Recursive, so
// that a stage which takes it for itself (the letter rules of one word) may also run inside
// a piece that holds it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The page's engine runs on one thread and has a size budget: there is no lock to take.
struct EngineMutex {
  void lock() {}
  void unlock() {}
};
#else
using EngineMutex = std::recursive_mutex;
#endif
EngineMutex& engineLock();
using EngineLock = std::lock_guard<EngineMutex>;

void saveEngineState(EngineState& state);
void restoreEngineState(const EngineState& state);

// The engine as it stands at program start; the lock must be held.
const EngineState& programStartState();

}  // namespace lofivox
