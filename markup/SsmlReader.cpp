// Reading SSML with expat: an element stack of prosody and skipping, and text gathered into
// segments. The build without expat has markup/SsmlNoReader.cpp instead.
#include <expat.h>

#include <cctype>
#include <new>
#include <string>

#include "markup/Ssml.h"

namespace lofivox {

namespace {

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

bool isBlankText(std::string_view s) {
  return trimmed(s).empty();
}

// What an open element does to its content.
struct Frame {
  Prosody prosody;
  bool skipText = false;  // <sub>, a read <phoneme>: the content is not spoken
  // An index rather than a pointer, because pushing deeper frames can reallocate the stack. -1
  // means nothing is being gathered.
  int gatherInto = -1;    // inside a <say-as>: the stack index of that element's frame
  std::string sayAs;      // <say-as>: the interpretation of the gathered content
  std::string gathered;   // <say-as>: its content so far
};

// Turns expat's callbacks into segments. Each open element has a frame that starts as a copy of
// its parent's settings, so closing the element restores them just by popping. Text collects in
// `pending` and becomes a segment when flush() runs, which has to happen before any other kind of
// segment is added or the order would be lost.
class Reader {
 public:
  Reader(SsmlReading& reading, XML_Parser parser) : parser(parser), out(reading) {
    // A bottom frame with default prosody, so stack.back() is valid before the root element opens.
    // end() never pops it.
    stack.push_back(Frame{});
  }

  // Entities declared in the markup itself could expand without bound; markup that declares any
  // is not read.
  void refuseEntities() { XML_StopParser(parser, XML_FALSE); }

  void start(const char* name, const char** attributes) {
    Frame frame;
    // Three settings are inherited; sayAs and gathered stay empty, since they belong to the
    // <say-as> that opened the gathering.
    frame.prosody = stack.back().prosody;
    frame.skipText = stack.back().skipText;
    frame.gatherInto = stack.back().gatherInto;
    const std::string_view element = localName(name);
    if (element == "s" || element == "p") {
      flush();
    } else if (element == "break") {
      flush();
      const int ms =
          breakMilliseconds(attributeOr(attributes, "time"), attributeOr(attributes, "strength"));
      out.segments.push_back({SegmentKind::Break, "", frame.prosody, ms});
    } else if (element == "mark") {
      flush();
      out.segments.push_back(
          {SegmentKind::Mark, std::string(attributeOr(attributes, "name")), frame.prosody, 0});
    } else if (element == "prosody") {
      // Each factor already holds the parent's value when it is handed over together with its
      // attribute.
      readProsodyValue(ProsodyValue::Rate, attributeOr(attributes, "rate"), frame.prosody.rate);
      readProsodyValue(ProsodyValue::Pitch, attributeOr(attributes, "pitch"), frame.prosody.pitch);
      readProsodyValue(ProsodyValue::Volume, attributeOr(attributes, "volume"),
                       frame.prosody.volume);
    } else if (element == "emphasis") {
      emphasize(attributeOr(attributes, "level"), frame.prosody);
    } else if (element == "sub") {
      if (const char* alias = attribute(attributes, "alias")) {
        addText(alias, frame.prosody);
        // Set after the alias is added, so that the written content is dropped in characters(),
        // also inside nested elements. A <sub> without an alias leaves this unset and its content
        // is spoken.
        frame.skipText = true;
      }
    } else if (element == "phoneme") {
      const char* ph = attribute(attributes, "ph");
      // With another alphabet, or without ph, the element changes nothing and its written content
      // is read as ordinary text.
      if (ph != nullptr && attributeOr(attributes, "alphabet") == "x-lofivox") {
        flush();
        // A blank ph adds no segment, yet the content below is still skipped.
        if (!isBlankText(ph)) {
          out.segments.push_back(
              {SegmentKind::Phonemes, std::string(trimmed(ph)), frame.prosody, 0});
        }
        frame.skipText = true;
      }
    } else if (element == "say-as" && frame.gatherInto < 0 && !frame.skipText) {
      frame.sayAs = attributeOr(attributes, "interpret-as");
      // The index this frame gets from the push below. With the bottom frame and <speak> on the
      // stack, size() is 2 and the <say-as> lands at index 2. A <say-as> nested inside keeps the
      // inherited 2, so its text joins the outer one.
      frame.gatherInto = static_cast<int>(stack.size());
    }
    stack.push_back(std::move(frame));
  }

  void end(const char* name) {
    if (stack.size() <= 1) return;
    Frame frame = std::move(stack.back());
    stack.pop_back();
    // After the pop, size() equals the index the closed frame had, so this holds only for the
    // <say-as> that opened the gathering. A child at index 3 inherits gatherInto 2 but leaves
    // size() at 3, and nothing is said yet.
    if (frame.gatherInto == static_cast<int>(stack.size())) {
      addText(sayAsWords(frame.sayAs, frame.gathered), frame.prosody);
    }
    const std::string_view element = localName(name);
    if (element == "s" || element == "p") flush();
  }

  // expat may deliver one stretch of text in several calls, so a call is not a whole word or
  // sentence. Text is therefore only appended here, to the gathering frame or to `pending`.
  void characters(const char* s, int length) {
    const Frame& frame = stack.back();
    if (frame.skipText) return;
    const std::string_view text(s, static_cast<size_t>(length));
    if (frame.gatherInto >= 0) {
      stack[static_cast<size_t>(frame.gatherInto)].gathered.append(text);
    } else {
      addText(text, frame.prosody);
    }
  }

  // Ends the text gathered so far as one segment.
  void flush() {
    // Blank text between elements, such as indentation, makes no segment. Text that does is kept
    // with its outer spaces.
    if (!pending.empty() && !isBlankText(pending)) {
      out.segments.push_back({SegmentKind::Text, std::move(pending), pendingProsody, 0});
    }
    // Needed after the move too, since a moved-from string has an unspecified value.
    pending.clear();
  }

 private:
  // A segment has one prosody, so a change ends the pending text first. Elements that leave the
  // prosody as it was do not split the text. For the very first text the flush finds nothing and
  // the new prosody is simply taken over.
  void addText(std::string_view text, const Prosody& prosody) {
    const bool same = prosody.rate == pendingProsody.rate &&
                      prosody.pitch == pendingProsody.pitch &&
                      prosody.volume == pendingProsody.volume;
    if (!same) {
      flush();
      pendingProsody = prosody;
    }
    pending.append(text);
  }

  // The change multiplies the inherited values, so nesting adds up: "strong" inside "strong" asks
  // for a rate of 0.8 * 0.8 = 0.64 before heldFactor. A level that is not in the table leaves the
  // prosody alone.
  static void emphasize(std::string_view level, Prosody& prosody) {
    // Stronger emphasis is slower, higher and louder; "reduced" the other way.
    struct Level {
      const char* name;
      Prosody change;
    };
    static constexpr Level Levels[] = {
        {"strong", {0.8, 1.15, 1.4}},  {"moderate", {0.9, 1.08, 1.2}},
        {"", {0.9, 1.08, 1.2}},  // no level: moderate
        {"reduced", {1.1, 0.95, 0.8}}, {"none", {1, 1, 1}},
    };
    for (const Level& l : Levels) {
      if (level == l.name) {
        prosody.rate = heldFactor(prosody.rate * l.change.rate);
        prosody.pitch = heldFactor(prosody.pitch * l.change.pitch);
        prosody.volume = heldFactor(prosody.volume * l.change.volume);
        return;
      }
    }
  }

  XML_Parser parser;
  SsmlReading& out;
  std::vector<Frame> stack;
  std::string pending;  // text of the segment being gathered
  Prosody pendingProsody;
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

// Decides whether readSsml must supply the root. "Hello <break/> there" has none and would be
// refused by expat as it stands.
bool hasRoot(std::string_view markup) {
  const std::string_view start = trimmed(markup);
  return start.substr(0, 5) == "<?xml" || start.substr(0, 9) == "<!DOCTYPE" ||
         start.substr(0, 6) == "<speak";
}

}  // namespace

SsmlReading readSsml(std::string_view markup) {
  SsmlReading reading;
  // Naming the encoding here overrides one declared in the markup.
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (parser == nullptr) throw std::bad_alloc();
  Reader reader(reading, parser);
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onCharacters);
  XML_SetEntityDeclHandler(parser, onEntityDeclaration);

  const bool wrap = !hasRoot(markup);
  bool parsed = !wrap || XML_Parse(parser, "<speak>", 7, XML_FALSE) == XML_STATUS_OK;
  // expat takes lengths as int: long markup goes in blocks.
  constexpr size_t Block = 1 << 20;
  for (size_t at = 0; parsed && at < markup.size(); at += Block) {
    // For 2,500,000 bytes the blocks are 1,048,576, 1,048,576 and 402,848. A block may end inside
    // a tag or a character; expat holds the incomplete part until the next call.
    const size_t n = markup.size() - at < Block ? markup.size() - at : Block;
    parsed = XML_Parse(parser, markup.data() + at, static_cast<int>(n), XML_FALSE) == XML_STATUS_OK;
  }
  if (parsed && wrap) parsed = XML_Parse(parser, "</speak>", 8, XML_FALSE) == XML_STATUS_OK;
  // The empty final call tells expat that the input is over, so that an element left open is
  // reported as an error.
  if (parsed) parsed = XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_OK;
  if (!parsed) {
    reading.ok = false;
    const XML_Error code = XML_GetErrorCode(parser);
    // Built before XML_ParserFree, as the position is read from the parser. expat counts columns
    // from 0, hence the + 1.
    reading.error =
        "SSML line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
        std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " +
        (code == XML_ERROR_ABORTED ? "entity declarations are not read" : XML_ErrorString(code));
    // Segments made before the error are dropped, so a failed reading never holds half the markup.
    reading.segments.clear();
  } else {
    // Text after the last flushing element is still pending and becomes a segment only here.
    reader.flush();
  }
  XML_ParserFree(parser);
  return reading;
}

}  // namespace lofivox
