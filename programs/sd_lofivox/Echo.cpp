// Quick echo and the reading of long runs. Tested by tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/Echo.h"

#include <algorithm>
#include <cstdlib>

#include "programs/sd_lofivox/RateMap.h"

namespace lofivox::speechd {

double echoWordsPerMinute(int rate, const ModuleConfig& config) {
  const double normal = wordsPerMinuteForRate(rate, config);
  return std::max(normal, std::min<double>(normal * config.echoRate, config.rateFastest));
}

int longRunRatePercent(int rate, const ModuleConfig& config) {
  const double normal = wordsPerMinuteForRate(rate, config);
  const double factor = std::clamp(config.rateFastest / normal, 1.0, LongRunRate);
  return static_cast<int>(factor * 100);
}

bool isNamedCharacter(std::string_view ssml) {
  constexpr std::string_view Open = "<speak> ", Close = "</speak>";
  constexpr size_t LongestName = 40;
  if (ssml.size() < Open.size() + Close.size() || ssml.substr(0, Open.size()) != Open ||
      ssml.substr(ssml.size() - Close.size()) != Close) {
    return false;
  }
  const std::string_view name = ssml.substr(Open.size(), ssml.size() - Open.size() - Close.size());
  return name.size() <= LongestName && name.find_first_of("<>") == std::string_view::npos &&
         name.find_first_not_of(" ") != std::string_view::npos;
}

namespace {

bool loud(int16_t sample) {
  return std::abs(static_cast<int>(sample)) > QuietLevel;
}

}  // namespace

bool QuietEdges::sendHeld(size_t most) {
  const size_t count = std::min(most, held_.size());
  const bool going = count == 0 || out_.audio(held_.data(), count);
  held_.clear();
  return going;
}

bool QuietEdges::audio(const int16_t* samples, size_t count) {
  const int16_t* end = samples + count;
  const int16_t* first = std::find_if(samples, end, loud);
  if (!sounded_) {
    // Before the first sound only the last `keep` samples of quiet are wanted.
    held_.insert(held_.end(), samples, first);
    if (held_.size() > keep_) held_.erase(held_.begin(), held_.end() - keep_);
    if (first == end) return true;
    sounded_ = true;
    samples = first;
  } else if (first == end) {
    held_.insert(held_.end(), samples, end);
    return true;
  }
  // Quiet held between sounds goes out whole; the quiet after the last sound of this block
  // waits for what comes next.
  if (!sendHeld(held_.size())) return false;
  const int16_t* last = end;
  while (!loud(*(last - 1))) --last;
  held_.assign(last, end);
  return out_.audio(samples, static_cast<size_t>(last - samples));
}

bool QuietEdges::mark(std::string_view name) {
  return sendHeld(sounded_ ? keep_ : 0) && out_.mark(name);
}

bool QuietEdges::finish() {
  return sendHeld(sounded_ ? keep_ : 0);
}

SpeechOutput QuietEdges::output() {
  SpeechOutput output;
  output.audio = [this](const int16_t* samples, size_t count) { return audio(samples, count); };
  output.mark = [this](std::string_view name) { return mark(name); };
  return output;
}

namespace {

constexpr size_t MaxReferenceLength = 12;  // "&#x1F600;" and the named ones fit

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isSmall(char c) {
  return c >= 'a' && c <= 'z';
}
bool isCapital(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isSymbol(char c) {
  return c == '+' || c == '/' || c == '=';
}
bool inRun(char c) {
  return isDigit(c) || isSmall(c) || isCapital(c) || isSymbol(c);
}

// A run that is no word: digits or symbols in it, or a capital after a small letter.
bool looksLikeCode(std::string_view run) {
  for (size_t i = 0; i < run.size(); ++i) {
    if (isDigit(run[i]) || isSymbol(run[i])) return true;
    if (i > 0 && isCapital(run[i]) && isSmall(run[i - 1])) return true;
  }
  return false;
}

void appendGroups(std::string_view run, int ratePercent, std::string& out) {
  out += "<prosody rate=\"" + std::to_string(ratePercent) + "%\">";
  for (size_t at = 0; at < run.size(); at += GroupCharacters) {
    if (at > 0) out += ", ";
    out += "<say-as interpret-as=\"characters\">";
    out += run.substr(at, GroupCharacters);
    out += "</say-as>";
  }
  out += "</prosody>";
}

}  // namespace

std::string groupLongRuns(std::string_view ssml, int ratePercent) {
  std::string out;
  out.reserve(ssml.size());
  size_t i = 0;
  while (i < ssml.size()) {
    const char c = ssml[i];
    if (c == '<' || c == '&') {
      // A tag, or a character reference ("&amp;", "&#215;"), stays as it is.
      const size_t close = ssml.find(c == '<' ? '>' : ';', i);
      size_t end = close == std::string_view::npos ? ssml.size() : close + 1;
      // A lone '&' (the server writes "&amp;") is text of its own.
      if (c == '&' && end - i > MaxReferenceLength) end = i + 1;
      out.append(ssml.substr(i, end - i));
      i = end;
      continue;
    }
    if (!inRun(c)) {
      out.push_back(c);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < ssml.size() && inRun(ssml[end])) ++end;
    const std::string_view run = ssml.substr(i, end - i);
    if (run.size() >= LongRunCharacters && looksLikeCode(run)) {
      appendGroups(run, ratePercent, out);
    } else {
      out.append(run);
    }
    i = end;
  }
  return out;
}

}  // namespace lofivox::speechd
