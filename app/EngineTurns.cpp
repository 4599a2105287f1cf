// Turns on the one classic engine: its lock and the copies of its state.
#include "app/EngineTurns.h"

#include <cstring>

#include "render/Noise.h"
#include "render/Waveform.h"

namespace lofivox {

static_assert(sizeof(EngineState::frameStarts) == sizeof frameStartSample, "one start per frame");

EngineMutex& engineLock() {
  static EngineMutex lock;
  return lock;
}

void saveEngineState(EngineState& state) {
  state.list = phonemeList;
  std::memcpy(state.text, phonemeText, sizeof state.text);
  state.chunk = currentChunk;
  state.voice = voiceSettings;
  state.formants = phonemeFormants;
  state.frames = frameTables;
  std::memcpy(state.frameStarts, frameStartSample, sizeof state.frameStarts);
  state.voicedNoise = voicedNoisePosition;
  state.output = sampleOutput;
  std::memcpy(state.working, workingCopy, sizeof state.working);
}

void restoreEngineState(const EngineState& state) {
  phonemeList = state.list;
  std::memcpy(phonemeText, state.text, sizeof state.text);
  currentChunk = state.chunk;
  voiceSettings = state.voice;
  phonemeFormants = state.formants;
  frameTables = state.frames;
  std::memcpy(frameStartSample, state.frameStarts, sizeof state.frameStarts);
  voicedNoisePosition = state.voicedNoise;
  sampleOutput = state.output;
  std::memcpy(workingCopy, state.working, sizeof state.working);
}

// Made once, by the documented reset, so that a program which drove the engine's stages
// itself before its first rendering still gets the program-start results.
const EngineState& programStartState() {
  static const EngineState start = [] {
    EngineState current;
    saveEngineState(current);
    resetToProgramStart();
    std::memset(workingCopy, 0, sizeof workingCopy);
    EngineState state;
    saveEngineState(state);
    restoreEngineState(current);
    return state;
  }();
  return start;
}

}  // namespace lofivox
