// sd_lofivox: lofivox as a speech-dispatcher output module, speaking the module protocol on
// standard input and output. Tested by tests/speechd_module_test.py and
// tests/speechd_server_test.sh.
#include <csignal>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/sd_lofivox/Module.h"
#include "programs/sd_lofivox/ModuleConfig.h"
#include "programs/sd_lofivox/Protocol.h"

using namespace lofivox::speechd;

namespace {

constexpr int ExitOk = 0, ExitInitFailed = 1, ExitNoInit = 2;

// `config` is the file the server names (lofivox.conf); null or "" for the defaults. What the
// file gets wrong goes to the log.
int run(const char* config) {
  // A server that went away shows as a failed write, not as a signal that ends us mid-line.
  std::signal(SIGPIPE, SIG_IGN);
  LineReader in(0);
  Writer out(1);
  Module module(in, out);
  if (config != nullptr && config[0] != '\0') {
    std::vector<std::string> problems;
    module.configure(loadModuleConfig(config, problems));
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "sd_lofivox: %s: %s\n", config, problem.c_str());
    }
  }
  if (!module.waitForInit()) {
    std::fputs("sd_lofivox: the server did not begin with INIT\n", stderr);
    return ExitNoInit;
  }
  if (!module.initialize()) return ExitInitFailed;
  module.serve();
  return ExitOk;
}

}  // namespace

// The server starts the module as `sd_lofivox CONFIG_FILE`.
int main(int argc, char** argv) {
  try {
    return run(argc > 1 ? argv[1] : nullptr);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Only before the first command: the commands' own failures are answered, and it goes on.
  std::fputs("sd_lofivox: out of memory\n", stderr);
  return ExitInitFailed;
}
