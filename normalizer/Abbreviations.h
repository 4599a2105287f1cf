// Titles and common abbreviations (Dr., St., e.g., etc.), month and weekday names, each with
// the context that makes it one. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <cstdint>
#include <string_view>

namespace lofivox {

// When a written form is the abbreviation rather than a word of its own.
enum class AbbreviationUse : uint8_t {
  Title,         // before a name: "Dr. Smith"; the period never ends the sentence
  AfterName,     // after a name: "King Jr."
  Street,        // after a name: "Fifth Ave."; with its period
  BeforeNumber,  // before a number: "No. 5", "p. 12"
  Anywhere,      // with its period, or written with inner dots: "e.g.", "etc."
  Month,         // with its period or before a day: "Jan. 5"
};

struct Abbreviation {
  std::string_view written;  // without the final period, as usually capitalised
  std::string_view said;
  AbbreviationUse use;
};

// The row of `use` for `written` (the token without its final period); matched as written,
// and without regard to case for rows used anywhere. Null when there is none.
const Abbreviation* findAbbreviation(std::string_view written, AbbreviationUse use);

// "January" .. "December" for a month's number 1..12; "" otherwise.
std::string_view monthName(unsigned month);

// The month number (1..12) of a full month name or its abbreviation ("Sept"); 0 when none.
unsigned monthNumber(std::string_view word);

// The weekday (1 Monday .. 7 Sunday) of a full name or its abbreviation ("Tue", "Thurs");
// 0 when none. `alsoWord`, when given, tells whether the abbreviation is a word as often
// ("Sat", "Sun").
unsigned weekdayNumber(std::string_view word, bool* alsoWord = nullptr);

// "Monday" .. "Sunday" for a weekday's number 1..7; "" otherwise.
std::string_view weekdayName(unsigned weekday);

}  // namespace lofivox
