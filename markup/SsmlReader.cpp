// Reading SSML with expat: an element stack of prosody and skipping, and the text gathered into
// one text with its marks, breaks, prosody changes and origins. The build without expat has
// markup/SsmlNoReader.cpp instead.
#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "markup/Ssml.h"

namespace lofivox {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whitespace is taken off both ends only; inner runs stay. The casts matter because std::isspace
// is undefined for a negative char, and bytes of UTF-8 text above 127 are negative where char is
// signed.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Element names are compared without a namespace prefix: <ssml:break> is <break>.
std::string_view localName(const char* name) {
  std::string_view n(name);
  const size_t colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// expat passes attributes as name, value, name, value and ends the array with a null, hence the
// step of two. The result is null when the attribute is absent, which lets start() tell a missing
// alias from alias="". The text belongs to expat and lasts only for the callback, so whatever
// outlives it is copied into a std::string.
const char* attribute(const char** attributes, std::string_view name) {
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (localName(attributes[i]) == name) return attributes[i + 1];
  }
  return nullptr;
}

std::string_view attributeOr(const char** attributes, std::string_view name) {
  const char* value = attribute(attributes, name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// The SSML text's line breaks and tabs are blanks to the reading stage, whose layout rules are
// for plain text: in markup only <s> and <p> end sentences.
std::string blanksForBreaks(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return out;
}

// A reading written into the text (a <say-as>'s, a <sub>'s alias, inline phoneme text) is a
// word of its own: text that goes on right behind it with a letter, a digit or another
// reading is kept apart by a blank.
bool joinsWord(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '[' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Stronger emphasis is slower, higher and louder; "reduced" the other way; "none" leaves the
// voice as it is.
struct EmphasisLevel {
  const char* name;
  Prosody change;
};
// clang-format off
constexpr EmphasisLevel EmphasisLevels[] = {
  // level        rate  pitch volume
  {"strong",    {0.8,  1.15, 1.4}},
  {"moderate",  {0.9,  1.08, 1.2}},
  {"",          {0.9,  1.08, 1.2}},  // no level: moderate
  {"reduced",   {1.1,  0.95, 0.8}},
  {"none",      {1,    1,    1}},
};
// clang-format on

void emphasize(std::string_view level, Prosody& prosody) {
  for (const EmphasisLevel& l : EmphasisLevels) {
    if (level == l.name) {
      prosody.rate = heldFactor(prosody.rate * l.change.rate);
      prosody.pitch = heldFactor(prosody.pitch * l.change.pitch);
      prosody.volume = heldFactor(prosody.volume * l.change.volume);
      return;
    }
  }
}

// What an open element does to its content.
struct Frame {
  Prosody prosody;
  bool skipText = false;    // <sub>, a read <phoneme>: the content is not spoken
  int gatherInto = -1;      // inside a <say-as>: the stack index of that element's frame
  std::string sayAs;        // <say-as>: its interpret-as and format
  std::string format;       //
  std::string gathered;     // <say-as>: its content so far
  size_t tagStart = 0;      // where the start tag begins in the SSML text
  size_t contentStart = 0;  // (<say-as>, <sub>, <phoneme>: the byte after it)
  int origin = -1;          // <sub>, <phoneme>: the origin of the reading written for it
};

class Reader {
 public:
  Reader(SsmlText& text, XML_Parser parser, std::string_view markup, size_t wrapper,
         const SayAsReader& sayAs)
      : parser(parser), out(text), markup(markup), wrapper(wrapper), sayAs(sayAs) {
    stack.push_back(Frame{});
  }

  // Entities declared in the markup itself could expand without bound; markup that declares any
  // is not read.
  void refuseEntities() { XML_StopParser(parser, XML_FALSE); }

  void start(const char* name, const char** attributes) {
    Frame frame;
    frame.prosody = stack.back().prosody;
    frame.skipText = stack.back().skipText;
    frame.gatherInto = stack.back().gatherInto;
    const bool gathering = frame.gatherInto >= 0;
    const std::string_view element = localName(name);
    if (element == "s" || element == "p") {
      paragraphPending = true;
    } else if (element == "break") {
      bool held = false;
      const int ms = breakMilliseconds(attributeOr(attributes, "time"),
                                       attributeOr(attributes, "strength"), &held);
      if (held) {
        out.notices.push_back("a break of " +
                              std::string(trimmed(attributeOr(attributes, "time"))) +
                              " was held at " + std::to_string(LongestBreakMs / 1000) + " s");
      }
      keepApart();
      out.events.push_back({MarkupEventKind::Break, out.text.size(), "", ms});
    } else if (element == "mark") {
      out.events.push_back({MarkupEventKind::Mark, out.text.size(),
                            std::string(attributeOr(attributes, "name")), 0});
    } else if (element == "prosody") {
      readProsodyValue(ProsodyValue::Rate, attributeOr(attributes, "rate"), frame.prosody.rate);
      readProsodyValue(ProsodyValue::Pitch, attributeOr(attributes, "pitch"), frame.prosody.pitch);
      readProsodyValue(ProsodyValue::Volume, attributeOr(attributes, "volume"),
                       frame.prosody.volume);
    } else if (element == "emphasis") {
      emphasize(attributeOr(attributes, "level"), frame.prosody);
    } else if (element == "sub") {
      if (const char* alias = attribute(attributes, "alias"); alias != nullptr && !frame.skipText) {
        if (gathering) {
          stack[static_cast<size_t>(frame.gatherInto)].gathered += alias;
        } else {
          frame.origin = addReading(alias, frame.prosody);
        }
        frame.skipText = true;
      }
    } else if (element == "phoneme") {
      const char* ph = attribute(attributes, "ph");
      if (ph != nullptr && attributeOr(attributes, "alphabet") == "x-lofivox" && !gathering &&
          !frame.skipText) {
        frame.origin = addPhonemes(ph, frame.prosody);
        frame.skipText = true;
      }
    } else if (element == "say-as" && !gathering && !frame.skipText) {
      frame.sayAs = attributeOr(attributes, "interpret-as");
      frame.format = attributeOr(attributes, "format");
      frame.gatherInto = static_cast<int>(stack.size());
    }
    frame.tagStart = eventStart();
    frame.contentStart = eventEnd();
    stack.push_back(std::move(frame));
  }

  void end(const char* name) {
    if (stack.size() <= 1) return;
    Frame frame = std::move(stack.back());
    stack.pop_back();
    // The content of a <sub>, <say-as> or <phoneme> in the SSML text: between its tags, or the
    // tag itself when it is empty (expat's end of an empty element has no bytes).
    const bool empty = XML_GetCurrentByteCount(parser) == 0;
    const size_t contentStart = empty ? frame.tagStart : frame.contentStart;
    const size_t contentEnd = empty ? frame.contentStart : std::max(eventStart(), contentStart);
    if (frame.gatherInto == static_cast<int>(stack.size())) {
      const std::string reading =
          sayAs ? sayAs(frame.sayAs, frame.format, frame.gathered) : frame.gathered;
      frame.origin = addReading(reading, frame.prosody);
    }
    if (frame.origin >= 0) {
      out.origins[static_cast<size_t>(frame.origin)].start = contentStart;
      out.origins[static_cast<size_t>(frame.origin)].end = contentEnd;
    }
    const std::string_view element = localName(name);
    if (element == "s" || element == "p") paragraphPending = true;
  }

  void characters(const char* s, int length) {
    const Frame& frame = stack.back();
    if (frame.skipText) return;
    const std::string_view text(s, static_cast<size_t>(length));
    if (frame.gatherInto >= 0) {
      stack[static_cast<size_t>(frame.gatherInto)].gathered.append(text);
      return;
    }
    // Text that stands in the SSML text as it is read maps byte for byte; an entity or a line
    // end stands for its whole event.
    const size_t start = eventStart(), end = eventEnd();
    const bool exact =
        end - start == text.size() && std::memcmp(markup.data() + start, s, text.size()) == 0;
    addText(blanksForBreaks(text), frame.prosody,
            {0, 0, start, exact ? start + text.size() : end, exact});
  }

 private:
  // The current event's bytes in the markup as given (the wrapping <speak> is no part of it).
  size_t eventStart() const { return inMarkup(XML_GetCurrentByteIndex(parser)); }
  size_t eventEnd() const {
    return inMarkup(XML_GetCurrentByteIndex(parser) + XML_GetCurrentByteCount(parser));
  }
  size_t inMarkup(XML_Index index) const {
    if (index < static_cast<XML_Index>(wrapper)) return 0;
    const size_t at = static_cast<size_t>(index) - wrapper;
    return at < markup.size() ? at : markup.size();
  }

  // Before text that holds a word: the blank line of a sentence ended by <s> or <p>, or the
  // blank that keeps it from a reading right before it.
  void separate(char first) {
    const bool spoken = out.text.find_first_not_of(' ') != std::string::npos;
    if (paragraphPending && spoken) {
      out.text += "\n\n";
    } else if (readingBehind && joinsWord(first)) {
      out.text += ' ';
    }
    paragraphPending = readingBehind = false;
  }

  // A break or a reading stands between words.
  void keepApart() {
    if (!out.text.empty() && !isBlank(out.text.back())) out.text += ' ';
    readingBehind = false;
  }

  void noteProsody(const Prosody& prosody) {
    const Prosody current = out.prosody.empty() ? Prosody{} : out.prosody.back().prosody;
    if (prosody == current) return;
    if (!out.prosody.empty() && out.prosody.back().at == out.text.size()) {
      out.prosody.back().prosody = prosody;  // nothing was said at the one before
    } else {
      out.prosody.push_back({out.text.size(), prosody});
    }
  }

  // Text of the SSML text; blanks alone carry no prosody and end no sentence.
  void addText(const std::string& text, const Prosody& prosody, TextOrigin origin) {
    const size_t word = text.find_first_not_of(' ');
    if (word != std::string::npos) {
      separate(text[word]);
      // The prosody starts at the first word, where the passage of its voice begins.
      out.text.append(text, 0, word);
      origin.start += origin.exact ? word : 0;
      noteProsody(prosody);
      addOrigin(std::string_view(text).substr(word), origin);
    } else {
      addOrigin(text, origin);
    }
  }

  void addOrigin(std::string_view text, TextOrigin origin) {
    origin.textStart = out.text.size();
    out.text.append(text);
    origin.textEnd = out.text.size();
    if (text.empty()) return;
    if (!out.origins.empty()) {
      TextOrigin& last = out.origins.back();
      if (last.exact && origin.exact && last.textEnd == origin.textStart &&
          last.end == origin.start) {
        last.textEnd = origin.textEnd;
        last.end = origin.end;
        return;
      }
    }
    out.origins.push_back(origin);
  }

  // A reading written for an element; the index of its origin (whose document range the
  // element's end sets), or -1 when it says nothing.
  int addReading(std::string_view reading, const Prosody& prosody) {
    const std::string text = blanksForBreaks(trimmed(reading));
    if (text.empty()) return -1;
    separate(text[0]);
    keepApart();
    noteProsody(prosody);
    addOrigin(text, TextOrigin{0, 0, 0, 0, false});
    readingBehind = true;
    return static_cast<int>(out.origins.size()) - 1;
  }

  // <phoneme alphabet="x-lofivox">: its phoneme text inline, as the reading stage takes it.
  // Brackets would end it early or open another: such phoneme text is not spoken.
  int addPhonemes(std::string_view ph, const Prosody& prosody) {
    const std::string_view phonemes = trimmed(ph);
    if (phonemes.empty()) return -1;
    if (phonemes.find_first_of("[]") != std::string_view::npos) {
      out.notices.push_back("phoneme text with brackets not spoken: " +
                            std::string(phonemes.substr(0, 40)));
      return -1;
    }
    const int origin = addReading("[[" + std::string(phonemes) + "]]", prosody);
    const TextOrigin& o = out.origins[static_cast<size_t>(origin)];
    out.phonemes.push_back({o.textStart, o.textEnd});
    return origin;
  }

  XML_Parser parser;
  SsmlText& out;
  std::string_view markup;
  size_t wrapper;  // bytes of the <speak> put before a markup without a root
  const SayAsReader& sayAs;
  std::vector<Frame> stack;
  bool paragraphPending = false;  // an <s> or <p> began or ended since the last word
  bool readingBehind = false;     // the text ends with a reading written for an element
};

// expat calls plain functions; `data` is the Reader given to XML_SetUserData.
void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<Reader*>(data)->start(name, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* name) {
  static_cast<Reader*>(data)->end(name);
}
void XMLCALL onCharacters(void* data, const XML_Char* s, int length) {
  static_cast<Reader*>(data)->characters(s, length);
}

void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*) {
  static_cast<Reader*>(data)->refuseEntities();
}

bool hasRoot(std::string_view markup) {
  // A UTF-16 byte order mark begins a document of its own, whose encoding expat reads from it
  // (a <speak> in UTF-8 could not go before it); UTF-8's is looked past.
  if (markup.substr(0, 2) == "\xFF\xFE" || markup.substr(0, 2) == "\xFE\xFF") return true;
  if (markup.substr(0, 3) == "\xEF\xBB\xBF") markup.remove_prefix(3);
  const std::string_view start = trimmed(markup);
  return start.substr(0, 5) == "<?xml" || start.substr(0, 9) == "<!DOCTYPE" ||
         start.substr(0, 6) == "<speak";
}

// An encoding that expat does not read itself (it reads UTF-8, UTF-16, ISO-8859-1 and
// US-ASCII): its name is kept for the message, and the SSML text is refused.
int XMLCALL onUnknownEncoding(void* data, const XML_Char* name, XML_Encoding*) {
  *static_cast<std::string*>(data) = name;
  return XML_STATUS_ERROR;
}

}  // namespace

SsmlText readSsml(std::string_view markup, const SayAsReader& sayAs) {
  SsmlText text;
  // The encoding is the SSML text's own: its byte order mark or declaration, else UTF-8.
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (parser == nullptr) throw std::bad_alloc();
  std::string unknownEncoding;
  XML_SetUnknownEncodingHandler(parser, onUnknownEncoding, &unknownEncoding);
  constexpr std::string_view Open = "<speak>", Close = "</speak>";
  const bool wrap = !hasRoot(markup);
  Reader reader(text, parser, markup, wrap ? Open.size() : 0, sayAs);
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onCharacters);
  XML_SetEntityDeclHandler(parser, onEntityDeclaration);

  bool parsed = !wrap || XML_Parse(parser, Open.data(), static_cast<int>(Open.size()), XML_FALSE) ==
                             XML_STATUS_OK;
  // expat takes lengths as int: long markup goes in blocks.
  constexpr size_t Block = 1 << 20;
  for (size_t at = 0; parsed && at < markup.size(); at += Block) {
    const size_t n = markup.size() - at < Block ? markup.size() - at : Block;
    parsed = XML_Parse(parser, markup.data() + at, static_cast<int>(n), XML_FALSE) == XML_STATUS_OK;
  }
  if (parsed && wrap) {
    parsed =
        XML_Parse(parser, Close.data(), static_cast<int>(Close.size()), XML_FALSE) == XML_STATUS_OK;
  }
  if (parsed) parsed = XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_OK;
  if (!parsed) {
    const XML_Error code = XML_GetErrorCode(parser);
    text = SsmlText{};
    text.ok = false;
    text.error =
        "SSML line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
        std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " +
        (code == XML_ERROR_ABORTED ? "entity declarations are not read" : XML_ErrorString(code));
    if (code == XML_ERROR_UNKNOWN_ENCODING) {
      text.error = "SSML in the encoding '" + unknownEncoding.substr(0, 60) +
                   "' is not read; UTF-8, UTF-16 and ISO-8859-1 are";
    }
  }
  XML_ParserFree(parser);
  return text;
}

}  // namespace lofivox
