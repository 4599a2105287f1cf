// SSML's values (prosody, break strengths) and the places of the read text in the SSML text.
#include "markup/Ssml.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "markup/PlainMath.h"

namespace lofivox {

namespace {

// Named values of SSML, as factors (rate, pitch, volume) or milliseconds (break strength).
struct NamedValue {
  const char* name;
  double value;
};
// clang-format off
const NamedValue RateNames[] = {
  {"x-slow", 0.5}, {"slow", 0.75}, {"medium", 1}, {"fast", 1.5}, {"x-fast", 2}, {"default", 1},
};
const NamedValue PitchNames[] = {
  {"x-low", 0.7}, {"low", 0.85}, {"medium", 1}, {"high", 1.18}, {"x-high", 1.4}, {"default", 1},
};
const NamedValue VolumeNames[] = {  // silent, then -12 dB, -6 dB, 0, +3.5 dB, +6 dB
  {"silent", 0}, {"x-soft", 0.25}, {"soft", 0.5}, {"medium", 1}, {"loud", 1.5}, {"x-loud", 2},
  {"default", 1},
};
const NamedValue BreakStrengths[] = {  // milliseconds
  {"none", 0}, {"x-weak", 100}, {"weak", 200}, {"medium", 400}, {"strong", 700},
  {"x-strong", 1200},
};
// clang-format on

// The fundamental of the default voice, for pitch values given in hertz.
constexpr double DefaultVoiceHz = 123;
template <size_t N>
bool findNamed(const NamedValue (&table)[N], std::string_view name, double& value) {
  for (const NamedValue& row : table) {
    if (name == row.name) {
      value = row.value;
      return true;
    }
  }
  return false;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A plain decimal number, sign allowed, nothing after it; finite.
bool readNumber(std::string_view text, double& number) {
  if (text.empty() || text.size() > 32) return false;
  char buffer[40];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  char* end = nullptr;
  number = std::strtod(buffer, &end);
  return end == buffer + text.size() && std::isfinite(number) &&
         text.find_first_of("xXpPnN") == std::string_view::npos;  // no hex, inf or nan
}

// The largest factor kept: no voice byte follows further, and nesting cannot overflow.
constexpr double LargestFactor = 100;

}  // namespace

double heldFactor(double factor) {
  if (!(factor > 0)) return 0;  // negative, or not a number
  return factor < LargestFactor ? factor : LargestFactor;
}

bool readProsodyValue(ProsodyValue which, std::string_view value, double& factor) {
  const std::string_view v = trimmed(value);
  if (v.empty()) return false;
  double named = 0;
  const bool isNamed = which == ProsodyValue::Rate    ? findNamed(RateNames, v, named)
                       : which == ProsodyValue::Pitch ? findNamed(PitchNames, v, named)
                                                      : findNamed(VolumeNames, v, named);
  if (isNamed) {
    factor = named;  // named values are on the voice itself, not on the enclosing value
    return true;
  }
  const bool relative = v.front() == '+' || v.front() == '-';
  double number = 0;
  if (endsWith(v, "%")) {
    if (!readNumber(v.substr(0, v.size() - 1), number)) return false;
    factor = heldFactor(relative ? factor * (1 + number / 100) : factor * number / 100);
    return true;
  }
  if (which == ProsodyValue::Pitch && endsWith(v, "st")) {
    if (!relative || !readNumber(v.substr(0, v.size() - 2), number)) return false;
    factor = heldFactor(factor * powerOfTwo(number / 12));
    return true;
  }
  if (which == ProsodyValue::Pitch && endsWith(v, "Hz")) {
    if (!readNumber(v.substr(0, v.size() - 2), number)) return false;
    const double hz = relative ? factor * DefaultVoiceHz + number : number;
    factor = heldFactor(hz / DefaultVoiceHz);
    return true;
  }
  if (which == ProsodyValue::Volume && endsWith(v, "dB")) {
    if (!readNumber(v.substr(0, v.size() - 2), number) || number > 60) return false;
    factor = heldFactor(factor * powerOfTen(number / 20));
    return true;
  }
  if (!readNumber(v, number)) return false;
  if (which == ProsodyValue::Rate) {
    factor = heldFactor(factor * number);  // a bare number multiplies the rate
  } else if (which == ProsodyValue::Volume) {
    // SSML's volume scale 0..100, where 100 is the normal level; "+10" is relative.
    factor = heldFactor(relative ? factor * (100 + number) / 100 : number / 100);
  } else {
    return false;  // a bare pitch number has no unit
  }
  return true;
}

int breakMilliseconds(std::string_view time, std::string_view strength, bool* held) {
  const std::string_view t = trimmed(time);
  double ms = -1;
  double number = 0;
  if (endsWith(t, "ms") && readNumber(t.substr(0, t.size() - 2), number)) {
    ms = number;
  } else if (endsWith(t, "s") && readNumber(t.substr(0, t.size() - 1), number)) {
    ms = number * 1000;
  }
  if (ms < 0) {
    double named = 0;
    ms = findNamed(BreakStrengths, trimmed(strength), named) ? named : 400;
  }
  if (held != nullptr) *held = ms > LongestBreakMs;
  return static_cast<int>(nearestWhole(ms > LongestBreakMs ? LongestBreakMs : ms));
}

bool operator==(const Prosody& a, const Prosody& b) {
  return a.rate == b.rate && a.pitch == b.pitch && a.volume == b.volume;
}

Prosody prosodyAt(const SsmlText& ssml, size_t at) {
  Prosody prosody;
  for (const ProsodyChange& change : ssml.prosody) {
    if (change.at > at) break;
    prosody = change.prosody;
  }
  return prosody;
}

void documentRange(const SsmlText& ssml, size_t start, size_t end, size_t& documentStart,
                   size_t& documentEnd) {
  documentStart = documentEnd = 0;
  if (start >= end) return;
  // The stretch holding `at`, or the last one before it (a blank the markup put in).
  const auto holding = [&](size_t at) -> const TextOrigin* {
    const TextOrigin* found = nullptr;
    size_t low = 0, high = ssml.origins.size();
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      if (ssml.origins[mid].textStart <= at) {
        found = &ssml.origins[mid];
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return found;
  };
  const TextOrigin* first = holding(start);
  const TextOrigin* last = holding(end - 1);
  if (first == nullptr || last == nullptr) return;
  documentStart = first->exact && start < first->textEnd
                      ? first->start + (start - first->textStart)
                      : (start < first->textEnd ? first->start : first->end);
  documentEnd =
      last->exact && end - 1 < last->textEnd ? last->start + (end - last->textStart) : last->end;
  if (documentEnd < documentStart) documentEnd = documentStart;
}

}  // namespace lofivox
