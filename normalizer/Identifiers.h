// Names in code read as their words: camelCase and PascalCase split where the case changes
// (acronym runs kept whole), command-line flags spelled. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "normalizer/Letters.h"

namespace lofivox {

// The words of a run of letters written in camelCase or PascalCase: "getUserName" -> "get",
// "User", "Name"; "XMLHttpRequest" -> "XML", "Http", "Request"; "iPhone" -> "i", "Phone".
// A run without such a change, a plural of capitals ("URLs") or a surname of the Mc, Mac, De,
// Di, La, Le kind ("McDonald") is one part. With `known` (the dictionary), a run of capitals
// before small letters keeps its last capital when the small letters are a word and the
// capital with them none ("GNUstep" -> "GNU", "step").
std::vector<std::string_view> camelCaseParts(std::string_view letters,
                                             const WordKnown* known = nullptr);

// A run of letters as it is said, camelCase split first: each part as letterRunWords says it,
// a lone small letter as its name ("eBay" -> "E bay"). A run the dictionary (`known`) lists
// whole stays whole ("JavaScript").
std::string identifierWords(std::string_view letters, bool afterDeterminer = false,
                            const WordKnown* known = nullptr);

// Whether `text` is a command-line flag: one or two dashes, then a letter, then letters,
// digits, dashes and underscores up to an optional '=' ("-v", "-xzf", "--dry-run", "-O2",
// "--prefix=/usr"). A dash before a capitalised word at a line's start is a list item's mark,
// not a flag: `lineStart` tells.
bool isFlag(std::string_view text, bool lineStart);

// The words of a flag up to its '=' (what follows it is read as any other text is): each dash
// "dash"; after one dash the letters spelled, "capital" before the capitals of a cluster that
// mixes cases ("-cftuvSUX" -> "dash C F T U V capital S capital U capital X"), a word of four
// letters or more said ("-name" -> "dash name"), a letter before a word spelled ("-Wall" ->
// "dash W all", "-fstack" -> "dash F stack"); after two dashes, or after a dash or an
// underscore inside, the words of the name ("--dry-run" -> "dash dash dry run"); digits as a
// number ("-j8").
std::string flagWords(std::string_view flag, const WordKnown* known = nullptr);

}  // namespace lofivox
