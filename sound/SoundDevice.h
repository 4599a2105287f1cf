// The sound back-end. One file per back-end implements these functions (AlsaDevice.cpp,
// SilentDevice.cpp), chosen by the build; nothing else knows which one is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lofivox {

// Plays the 8-bit mono samples of a WAV image (rate from its header) on `device` ("default"
// when empty) and returns when they have been heard. False with the reason in `error`.
bool playWaveImage(const uint8_t* image, size_t length, const std::string& device,
                   std::string& error);

// A stream for samples that arrive piece by piece: opened once, written as often as needed
// without gaps, drained and closed at the end. One stream at a time in each thread. `bits` is 8
// (unsigned samples) or 16 (signed little-endian); `count` is in bytes, a whole number of samples.
bool openSoundStream(const std::string& device, int rate, std::string& error, int bits = 8);
bool writeSoundStream(const uint8_t* samples, size_t count, std::string& error);
bool closeSoundStream(std::string& error);  // waits until everything written has been heard
void abortSoundStream();  // closes at once: what has not been heard yet is dropped

// "name<TAB>description" of each playback device the back-end knows.
std::vector<std::string> listSoundDevices();

}  // namespace lofivox
