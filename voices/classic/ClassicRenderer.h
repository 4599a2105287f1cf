// The classic voice behind the voice seam. Tested by tests/Api_test.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "voices/VoiceRenderer.h"
#include "voices/classic/ClassicState.h"

namespace lofivox {

// The classic voice reads the four voice bytes alone.
std::unique_ptr<VoiceRenderer> makeClassicRenderer(const Voice& voice, FrameRecord record);

// The classic voice's state for the options' voice bytes: the speed, mouth and throat as
// given, the pitch held to the periods that sound as a voice (ClassicHighestPitch ..
// ClassicLowestPitch).
ClassicState classicStateFor(const Voice& voice);

// Where each entry of the chunk just rendered or timed sounds, from the frame starts: samples
// from the passage's start, where an entry whose frames lie past the last frame sounded ends at
// `chunkEnd`.
void classicSpans(const ClassicState& s, const RenderChunk& chunk, int64_t chunkEnd,
                  EntrySpan* spans);

}  // namespace lofivox
