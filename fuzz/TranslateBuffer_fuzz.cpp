// The translator on arbitrary 256-byte buffers: any bytes, with or without InputEnd, longer
// than the text limit or not. It must stay inside the buffer, end its output with TextEnd,
// write phoneme text that the parser accepts, and give the same output for the same buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/FuzzChecks.h"
#include "phonemes/PhonemeParser.h"
#include "translator/RuleTranslator.h"

using namespace lofivox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // On the heap and exactly 256 bytes, so that a step past either end is caught.
  const auto buffer = std::make_unique<uint8_t[]>(RequestBufferSize);
  const auto again = std::make_unique<uint8_t[]>(RequestBufferSize);
  std::memcpy(buffer.get(), data, size < RequestBufferSize ? size : RequestBufferSize);
  std::memcpy(again.get(), buffer.get(), RequestBufferSize);

  bool cut = false;
  FUZZ_CHECK(translateText(buffer.get(), &cut) == 1);
  const int end = fuzz::findTextEnd(buffer.get());
  FUZZ_CHECK(end >= 1);
  FUZZ_CHECK(buffer[0] == ' ');

  // Nothing one call leaves behind changes the next.
  bool cutAgain = false;
  FUZZ_CHECK(translateText(again.get(), &cutAgain) == 1);
  FUZZ_CHECK(cutAgain == cut);
  FUZZ_CHECK(std::memcmp(buffer.get(), again.get(), end + 1) == 0);

  FUZZ_CHECK(fuzz::phonemeTextParses(buffer.get()));
  return 0;
}
