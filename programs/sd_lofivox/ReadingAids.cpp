// Other scripts and capitals in a message's text. Tested by tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/ReadingAids.h"

#include "lofivox/lofivox.h"

namespace lofivox::speechd {

namespace {

// The length of the markup at text[i] ('<' to '>', or a character reference '&' to ';'),
// 0 when none starts there.
size_t markupAt(std::string_view text, size_t i) {
  constexpr size_t LongestReference = 12;
  if (text[i] == '<') {
    const size_t close = text.find('>', i);
    return close == std::string_view::npos ? text.size() - i : close + 1 - i;
  }
  if (text[i] == '&') {
    const size_t close = text.find(';', i);
    if (close != std::string_view::npos && close - i <= LongestReference) return close + 1 - i;
  }
  return 0;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The script of the character at text[i] when it is one the voices cannot say; "" else.
std::string otherScriptAt(std::string_view text, size_t i, size_t& length) {
  const CharacterName name = nameCharacter(text.substr(i));
  length = name.length;
  return name.words.empty() || name.script == "Latin" ? std::string() : name.script;
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string nameOtherScripts(std::string_view ssml, std::vector<std::string>& scripts) {
  std::string out;
  out.reserve(ssml.size());
  std::string current;  // the script of the run being read; "" outside one
  size_t i = 0;
  while (i < ssml.size()) {
    if (const size_t markup = markupAt(ssml, i); markup > 0) {
      current.clear();
      out.append(ssml.substr(i, markup));
      i += markup;
      continue;
    }
    if (static_cast<unsigned char>(ssml[i]) < 0x80) {
      // Blanks go on with a run; anything else of ASCII ends it.
      if (!isBlank(ssml[i])) current.clear();
      if (current.empty() || !isBlank(ssml[i])) out.push_back(ssml[i]);
      ++i;
      continue;
    }
    size_t length = 1;
    const std::string script = otherScriptAt(ssml, i, length);
    if (script.empty()) {
      current.clear();
      out.append(ssml.substr(i, length));
    } else if (script != current) {
      current = script;
      scripts.push_back(script);
      out.append(" ").append(script).append(" text ");
    }
    i += length;
  }
  return out;
}

std::string markCapitals(std::string_view ssml, Capitals capitals) {
  if (capitals == Capitals::None) return std::string(ssml);
  const std::string before = capitals == Capitals::Spell
                                 ? std::string("cap ")
                                 : "<mark name=\"" + std::string(CapitalToneMark) + "\"/>";
  std::string out;
  out.reserve(ssml.size());
  bool inWord = false;
  size_t i = 0;
  while (i < ssml.size()) {
    if (const size_t markup = markupAt(ssml, i); markup > 0) {
      // A tag between letters does not start a word; a character reference does not either.
      out.append(ssml.substr(i, markup));
      i += markup;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(ssml[i]);
    if (c < 0x80) {
      if (!inWord && c >= 'A' && c <= 'Z') out += before;
      inWord = isAsciiLetter(static_cast<char>(c)) || (inWord && c >= '0' && c <= '9');
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    const CharacterName name = nameCharacter(ssml.substr(i));
    const bool letter = !name.words.empty() && name.script == "Latin";
    if (!inWord && letter && name.capital) out += before;
    inWord = letter;
    out.append(ssml.substr(i, name.length));
    i += name.length;
  }
  return out;
}

}  // namespace lofivox::speechd
