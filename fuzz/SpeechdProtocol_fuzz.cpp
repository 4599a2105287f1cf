// sd_lofivox's command loop on arbitrary input lines, after the server's start-up (INIT and
// server audio), with the real engine behind it: no crash, no hang, and every byte it writes
// is protocol. The input is the rest of the conversation as the server would send it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "programs/sd_lofivox/Module.h"
#include "programs/sd_lofivox/Protocol.h"

using namespace lofivox::speechd;

namespace {

const std::string Start = "INIT\nAUDIO\naudio_output_method=server\n.\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = Start;
  input.append(reinterpret_cast<const char*>(data), size);
  LineReader in(input);
  std::string out;
  Writer writer([&](const char* bytes, size_t count) {
    out.append(bytes, count);
    return true;
  });
  Module module(in, writer);
  FUZZ_CHECK(module.waitForInit());
  FUZZ_CHECK(module.initialize());
  module.serve();
  lofivox::fuzz::checkModuleOutput(out);
  return 0;
}
