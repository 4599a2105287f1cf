// The classic voice's state of one rendering: the voice bytes, the formant and frame tables,
// where each frame's sound begins, the voiced noise position and the timed sample output.
// Every classic stage takes it (or its member) first. Tested by tests/FrameBuilder_test.cpp.
#pragma once

#include <cstdint>

#include "voices/classic/SampleOutput.h"
#include "voices/classic/VoiceSettings.h"

namespace lofivox {

constexpr int FrameCount = 256;  // frame numbers are 8-bit

struct FrameTables {
  uint8_t pitch[FrameCount];  // glottal period, generator steps
  uint8_t f1[FrameCount];     // formant phase steps, 1/256 period
  uint8_t f2[FrameCount];
  uint8_t f3[FrameCount];
  uint8_t a1[FrameCount];  // levels 0..15, output weights after the amplitude curve
  uint8_t a2[FrameCount];
  uint8_t a3[FrameCount];
  uint8_t noise[FrameCount];  // NoiseFlags byte of the frame's phoneme
};

// As constructed, the program-start state: the default voice, the initial formant tables, all
// frames zero, the output clock at 0 with silence pending, and no image open. It moves but is
// not copied, since its image owns a heap block.
struct ClassicState {
  VoiceSettings voice;                                // the four voice bytes
  PhonemeFormants formants = InitialPhonemeFormants;  // rows scaled for the voice every passage
  FrameTables frames{};                               // never cleared between chunks
  uint8_t frameCount = 0;                             // frames of the last chunk, 0..255
  int32_t frameStartSample[FrameCount]{};  // where the sound of each frame of the last chunk
                                           // begins: samples the output held once the frame's
                                           // first handover was made
  uint8_t voicedNoisePosition = 0;         // next byte of a voiced stretch; 0 at each chunk start
  SampleOutput output;                     // the clock, the pending values and the image
};

}  // namespace lofivox
