// The layout of plain text: where a line break ends a sentence and where the text runs on
// (wrapped prose, verse whose lines end in commas), decided from the line and the start of the
// next, so that a text can be read line by line as it arrives. Tested by
// tests/Normalizer_test.cpp.
#pragma once

#include <cstddef>
#include <string_view>

namespace lofivox {

// Lines shorter than this (without their blanks at either end) are short: a heading, a line of
// verse or of an address.
constexpr size_t ShortLine = 40;

// Whether `line` opens a list item: "- ", "* ", "+ ", or up to three digits and "." or ")"
// and a blank.
bool isListItemStart(std::string_view line);

// Whether the line break after `line` ends a sentence. `next` is the line after it, empty when
// that line is blank or there is none; only its start counts: its indentation, its first
// character and whether it opens a list item. The first rule that fits decides:
//   the next line is blank, or there is none          ends (a paragraph's end)
//   the next line opens a list item                    ends
//   the line has a tab between its words               ends (a row of a table)
//   the line ends in a comma                           runs on (verse)
//   the line is short and a heading: its letters all   ends (NAME, a label and its text)
//     capitals, or (not a list item) the next line
//     indented deeper
//   the next line starts with a small letter           runs on (wrapped text)
//   the line is a list item, or short                  ends (an item, a heading, an address)
//   otherwise                                          runs on (wrapped text)
// Quotation marks and brackets around the comma or the small letter do not count.
bool lineEndsSentence(std::string_view line, std::string_view next);

}  // namespace lofivox
