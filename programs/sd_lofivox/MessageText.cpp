// A message's SSML into the segments to be said, read with expat; text that is not
// well-formed is read with its tags taken out. Tested by tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/MessageText.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lofivox::speechd {

namespace {

struct NamedValue {
  std::string_view name;
  double value;
};

// The SSML names of levels, each as a factor on the normal one (breaks in milliseconds).
constexpr NamedValue RateNames[] = {
    {"x-slow", 0.5}, {"slow", 0.75},  {"medium", 1.0},
    {"fast", 1.5},   {"x-fast", 2.0}, {"default", 1.0},
};
constexpr NamedValue PitchNames[] = {
    {"x-low", 0.7}, {"low", 0.85},   {"medium", 1.0},
    {"high", 1.15}, {"x-high", 1.3}, {"default", 1.0},
};
constexpr NamedValue VolumeNames[] = {
    {"silent", 0.0}, {"x-soft", 0.25}, {"soft", 0.5},    {"medium", 1.0},
    {"loud", 1.5},   {"x-loud", 2.0},  {"default", 1.0},
};
constexpr NamedValue BreakStrengths[] = {
    {"none", 0},     {"x-weak", 50},  {"weak", 100},
    {"medium", 250}, {"strong", 500}, {"x-strong", 1000},
};

template <typename Table>
bool findNamed(std::string_view text, const Table& table, double& value) {
  for (const NamedValue& row : table) {
    if (row.name == text) {
      value = row.value;
      return true;
    }
  }
  return false;
}

// A number at the start of `text`; `rest` is what follows it. False when there is none.
bool leadingNumber(std::string_view text, double& number, std::string_view& rest) {
  const std::string copy(text);
  char* end = nullptr;
  number = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str() || !std::isfinite(number)) return false;
  rest = text.substr(static_cast<size_t>(end - copy.c_str()));
  return true;
}

// A prosody value: a name, "+10%"/"-10%" or "150%" (relative), a plain number (a factor),
// and for pitch "+2st" (semitones), for volume "+6dB". Anything else leaves the factor at 1.
double prosodyFactor(std::string_view text, const char* attribute) {
  double value = 1.0;
  const bool isRate = std::strcmp(attribute, "rate") == 0;
  const bool isPitch = std::strcmp(attribute, "pitch") == 0;
  if (isRate    ? findNamed(text, RateNames, value)
      : isPitch ? findNamed(text, PitchNames, value)
                : findNamed(text, VolumeNames, value)) {
    return value;
  }
  double number = 0;
  std::string_view unit;
  if (!leadingNumber(text, number, unit)) return 1.0;
  const bool relative = !text.empty() && (text[0] == '+' || text[0] == '-');
  if (unit == "%") return relative ? 1.0 + number / 100.0 : number / 100.0;
  if (unit == "st" && isPitch) return std::pow(2.0, number / 12.0);
  if (unit == "dB" && !isRate && !isPitch) return std::pow(10.0, number / 20.0);
  if (unit.empty() && !relative) return isRate ? number : 1.0;  // plain volume and pitch: absolute
  return 1.0;
}

int breakMilliseconds(const char* time, const char* strength) {
  if (time != nullptr) {
    double number = 0;
    std::string_view unit;
    if (leadingNumber(time, number, unit) && number >= 0) {
      const double ms = unit == "s" ? number * 1000 : unit == "ms" ? number : -1;
      if (ms >= 0) return static_cast<int>(std::min(ms, double{LongestBreakMs}));
    }
  }
  double ms = 250;  // a break without a length is a medium one
  if (strength != nullptr) findNamed(strength, BreakStrengths, ms);
  return static_cast<int>(ms);
}

const char* attribute(const XML_Char** attributes, const char* name) {
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  }
  return nullptr;
}

// An element name without its namespace prefix.
std::string_view localName(const char* name) {
  std::string_view whole(name);
  const size_t colon = whole.rfind(':');
  return colon == std::string_view::npos ? whole : whole.substr(colon + 1);
}

struct ElementState {
  Prosody prosody;
  bool spell = false;
  bool silent = false;  // its text is not said (a <sub>'s content, a <desc>)
};

struct Reader {
  std::vector<Segment> segments;
  std::vector<ElementState> stack{ElementState{}};
  std::string pending;  // text of the current run, not yet a segment

  void flush() {
    if (pending.empty()) return;
    const ElementState& top = stack.back();
    segments.push_back({top.spell ? Segment::Type::Spell : Segment::Type::Text, std::move(pending),
                        top.prosody, 0});
    pending.clear();
  }
};

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  Reader& r = *static_cast<Reader*>(data);
  const std::string_view element = localName(name);
  ElementState state = r.stack.back();
  if (element == "mark") {
    r.flush();
    const char* markName = attribute(attributes, "name");
    if (markName != nullptr) r.segments.push_back({Segment::Type::Mark, markName, {}, 0});
  } else if (element == "break") {
    r.flush();
    r.segments.push_back(
        {Segment::Type::Break,
         {},
         {},
         breakMilliseconds(attribute(attributes, "time"), attribute(attributes, "strength"))});
  } else if (element == "prosody") {
    r.flush();
    for (const char* which : {"rate", "pitch", "volume"}) {
      const char* value = attribute(attributes, which);
      if (value == nullptr) continue;
      const double factor = prosodyFactor(value, which);
      if (which[0] == 'r') state.prosody.rate = std::clamp(state.prosody.rate * factor, 0.25, 4.0);
      if (which[0] == 'p') state.prosody.pitch = std::clamp(state.prosody.pitch * factor, 0.5, 2.0);
      if (which[0] == 'v')
        state.prosody.volume = std::clamp(state.prosody.volume * factor, 0.0, 2.0);
    }
  } else if (element == "say-as") {
    const char* how = attribute(attributes, "interpret-as");
    if (how != nullptr &&
        (std::strcmp(how, "characters") == 0 || std::strcmp(how, "spell-out") == 0 ||
         std::strcmp(how, "tts:char") == 0)) {
      r.flush();
      state.spell = true;
    }
  } else if (element == "sub") {
    const char* alias = attribute(attributes, "alias");
    if (alias != nullptr && !state.silent) r.pending.append(" ").append(alias).append(" ");
    state.silent = true;
  } else if (element == "desc" || element == "metadata" || element == "lexicon" ||
             element == "meta") {
    state.silent = true;
  } else if (element == "p" || element == "s") {
    r.flush();  // a sentence or paragraph of its own
  }
  r.stack.push_back(state);
}

void XMLCALL endElement(void* data, const XML_Char*) {
  Reader& r = *static_cast<Reader*>(data);
  if (r.stack.size() <= 1) return;
  const ElementState inner = r.stack.back();
  const ElementState& outer = r.stack[r.stack.size() - 2];
  if (inner.spell != outer.spell || inner.prosody.rate != outer.prosody.rate ||
      inner.prosody.pitch != outer.prosody.pitch || inner.prosody.volume != outer.prosody.volume) {
    r.flush();
  }
  r.stack.pop_back();
}

void XMLCALL characters(void* data, const XML_Char* text, int length) {
  Reader& r = *static_cast<Reader*>(data);
  if (!r.stack.back().silent) r.pending.append(text, static_cast<size_t>(length));
}

void appendUtf8(std::string& out, unsigned long code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A character reference at `text` ("&amp;", "&#233;"); its length, or 0 when it is none.
size_t decodeReference(std::string_view text, std::string& out) {
  const size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos || semicolon > 10) return 0;
  const std::string_view name = text.substr(1, semicolon - 1);
  constexpr std::pair<std::string_view, char> Named[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, character] : Named) {
    if (name == entity) {
      out.push_back(character);
      return semicolon + 1;
    }
  }
  if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (digits.empty() || *end != '\0' || digits[0] == '-' || digits[0] == '+') return 0;
    appendUtf8(out, code);
    return semicolon + 1;
  }
  return 0;
}

// The name in a tag such as `mark name="x"/`, or nothing.
bool markInTag(std::string_view tag, std::string& name) {
  if (tag.substr(0, 5) != "mark " && tag.substr(0, 5) != "mark\t") return false;
  const size_t at = tag.find("name=");
  if (at == std::string_view::npos || at + 5 >= tag.size()) return false;
  const char quote = tag[at + 5];
  if (quote != '"' && quote != '\'') return false;
  const size_t end = tag.find(quote, at + 6);
  if (end == std::string_view::npos) return false;
  name = std::string(tag.substr(at + 6, end - at - 6));
  return true;
}

// Text that is not well-formed: tags out (marks kept), references decoded.
std::vector<Segment> readLoosely(std::string_view text) {
  Reader r;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close == std::string_view::npos) break;  // an unfinished tag to the end: dropped
      std::string name;
      if (markInTag(text.substr(i + 1, close - i - 1), name)) {
        r.flush();
        r.segments.push_back({Segment::Type::Mark, name, {}, 0});
      }
      i = close + 1;
    } else if (text[i] == '&') {
      const size_t used = decodeReference(text.substr(i), r.pending);
      if (used == 0) r.pending.push_back('&');
      i += used == 0 ? 1 : used;
    } else {
      r.pending.push_back(text[i++]);
    }
  }
  r.flush();
  return std::move(r.segments);
}

}  // namespace

std::vector<Segment> readMessageText(std::string_view ssml) {
  // The server wraps plain text in <speak>; a client's own markup may come without it, so
  // text without a root element is read as the content of one.
  const size_t first = ssml.find_first_not_of(" \t\r\n");
  const bool hasRoot = first != std::string_view::npos && ssml[first] == '<';
  std::string document;
  if (!hasRoot) {
    document.reserve(ssml.size() + 16);
    document.append("<speak>").append(ssml).append("</speak>");
    ssml = document;
  }
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (parser == nullptr) return readLoosely(ssml);
  Reader reader;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, startElement, endElement);
  XML_SetCharacterDataHandler(parser, characters);
  // Markup never pulls in anything from outside the message.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  bool wellFormed = true;
  // expat takes an int length; longer messages go in parts.
  constexpr size_t Part = size_t{1} << 20;
  for (size_t at = 0; wellFormed; at += Part) {
    const bool last = at + Part >= ssml.size();
    const size_t length = last ? ssml.size() - std::min(at, ssml.size()) : Part;
    wellFormed = XML_Parse(parser, ssml.data() + std::min(at, ssml.size()),
                           static_cast<int>(length), last) == XML_STATUS_OK;
    if (last) break;
  }
  XML_ParserFree(parser);
  if (!wellFormed) return readLoosely(ssml);
  reader.flush();
  return std::move(reader.segments);
}

}  // namespace lofivox::speechd
