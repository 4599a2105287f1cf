// The module's own settings, read from the configuration file the server names when it starts
// the module (lofivox.conf): the words per minute at the ends of the client's rate scale and
// the rate of characters, keys and spelling. Tested by tests/SpeechdEngine_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lofivox::speechd {

// The limits of each setting: a value outside is held to the nearer end.
constexpr int SlowestRateLowest = 40, SlowestRateHighest = 175;
constexpr int FastestRateLowest = 175, FastestRateHighest = 900;
constexpr double EchoRateLowest = 1.0, EchoRateHighest = 3.0;

struct ModuleConfig {
  int rateSlowest = 80;   // words per minute at rate -100
  int rateFastest = 900;  // words per minute at rate +100
  double echoRate = 1.6;  // factor on the words per minute of characters, keys and spelling
};

// The settings of a configuration file's text: "NAME NUMBER" lines, "#" to the end of a line
// a comment. A line that is not one of ours ("Debug 1", a name of another module) or whose
// number does not read adds one sentence to `problems` and changes nothing.
ModuleConfig readModuleConfig(std::string_view text, std::vector<std::string>& problems);

// The same for the file at `path`; a file that cannot be read gives the defaults and one
// problem.
ModuleConfig loadModuleConfig(const std::string& path, std::vector<std::string>& problems);

}  // namespace lofivox::speechd
