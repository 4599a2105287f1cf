// Reading lofivox.conf into the module's settings. Tested by tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/ModuleConfig.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lofivox::speechd {

namespace {

// The result is a view into the caller's buffer. Stripping '\r' lets files with CRLF line ends
// read the same.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A whole number or a decimal one, and nothing after it.
bool readNumber(std::string_view text, double& value) {
  if (text.empty() || text.size() > 32) return false;
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  // strtod must have used the whole copy, so "1.5x" fails. A NaN would pass through std::clamp
  // unchanged, and casting it to int is undefined.
  return end == copy.c_str() + copy.size() && value == value;  // not NaN
}

}  // namespace

// A bad line adds a problem and leaves its setting alone; when a setting is repeated, the last
// valid line wins.
ModuleConfig readModuleConfig(std::string_view text, std::vector<std::string>& problems) {
  ModuleConfig config;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // Done before any `continue`, so the loop moves on even past blank lines.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++lineNumber;
    // The comment goes before the trim: "EchoRate 2 # x" becomes "EchoRate 2".
    line = trimmed(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t space = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, space);
    const std::string_view number =
        space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    double value = 0;
    // The last branch below takes whatever name passes here as EchoRate, so a new setting needs
    // its own branch too.
    if (name != "RateSlowest" && name != "RateFastest" && name != "EchoRate") {
      problems.push_back(where + "no setting '" + std::string(name.substr(0, 40)) + "'");
    } else if (!readNumber(number, value)) {
      problems.push_back(where + std::string(name) + " needs a number");
    } else if (name == "RateSlowest") {
      // Clamped while still a double, as casting one beyond int's range is undefined; the cast
      // then drops any fraction.
      config.rateSlowest = static_cast<int>(
          std::clamp(value, double(SlowestRateLowest), double(SlowestRateHighest)));
    } else if (name == "RateFastest") {
      config.rateFastest = static_cast<int>(
          std::clamp(value, double(FastestRateLowest), double(FastestRateHighest)));
    } else {
      config.echoRate = std::clamp(value, EchoRateLowest, EchoRateHighest);
    }
  }
  return config;
}

ModuleConfig loadModuleConfig(const std::string& path, std::vector<std::string>& problems) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problems.push_back("cannot read " + path + "; the settings are the defaults");
    return {};
  }
  std::ostringstream text;
  text << file.rdbuf();
  // The temporary string outlives the call, which is as long as the views into it are used.
  return readModuleConfig(text.str(), problems);
}

}  // namespace lofivox::speechd
