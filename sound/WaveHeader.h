// The 44-byte RIFF/WAVE header of mono PCM samples, every field written with its label.
// Tested by tests/WaveHeader_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lofivox {

constexpr size_t WaveHeaderSize = 44;

// Writes at[0, WaveHeaderSize): the header of `dataBytes` bytes of mono samples of `bits` bits
// (8: unsigned, 16: signed little-endian) at `rate` samples per second. The RIFF size field
// says the most it can when dataBytes leaves no room for the 36 header bytes it counts.
void writeWaveHeader(uint8_t* at, uint32_t dataBytes, int bits, int rate);

}  // namespace lofivox
