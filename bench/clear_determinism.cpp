// Prints a digest (FNV-1a, 64 bits) of the clear voice's WAV image for a few texts and voices:
// built natively and with Emscripten, both must print the same lines (bench/clear-wasm-check.sh).
// English goes through the letter rules alone: the page's build leaves the pronouncing
// dictionary's table out, so its reading differs; the synthesizer is what is compared.
#include <cstdint>
#include <cstdio>

#include "lofivox/lofivox.h"

namespace {

void printDigest(const char* text, const lofivox::Voice& voice, bool phonetic) {
  lofivox::RenderOptions options;
  options.voiceName = "clear";
  options.voice = voice;
  options.rulesOnly = true;
  options.phonetic = phonetic;
  const std::vector<uint8_t> image = lofivox::renderWave(text, options);
  uint64_t digest = 1469598103934665603ull;
  for (const uint8_t byte : image) digest = (digest ^ byte) * 1099511628211ull;
  std::printf("%zu %016llx\n", image.size(), static_cast<unsigned long long>(digest));
}

}  // namespace

int main() {
  const char* texts[] = {
      "The quick brown fox jumps over the lazy dog. Is it raining?",
      "She sells six thick fresh fish, zesty visions of his vast azure seas.",
      "Hello, world.",
  };
  const lofivox::Voice voices[] = {{72, 64, 128, 128}, {40, 0, 255, 0}, {200, 255, 0, 255}};
  for (const lofivox::Voice& voice : voices) {
    for (const char* text : texts) printDigest(text, voice, false);
    printDigest("DHAX ZUW4 IHZ VEH5RIY BIH4ZIY, AEND JAH4ST KLOWZD.", voice, true);
  }
}
