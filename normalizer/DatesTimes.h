// Dates and times said as words: "Jan. 5" -> "January fifth", "3/14/2025", "2024-03-05",
// "10:30 am" -> "ten thirty A M". Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// A day of the month written "5", "5th" or "21st" (1..31) as an ordinal; "" otherwise.
std::string dayWords(std::string_view day);

// "YYYY-MM-DD" with a real month and day.
bool parseIsoDate(std::string_view text, unsigned& year, unsigned& month, unsigned& day);
// "M/D/YYYY" or "M/D/YY" (the American order), or "YYYY/MM/DD".
bool parseSlashDate(std::string_view text, unsigned& year, unsigned& month, unsigned& day);

// "March fourteenth twenty twenty five"; a year of 0 is left out.
std::string dateWords(unsigned year, unsigned month, unsigned day);

// "A M" for am, a.m, AM, A.M (its last period peeled); "P M" likewise; "" otherwise.
std::string_view meridiemWords(std::string_view text);

// A clock time: "10:30" "ten thirty", "7:00" "seven o'clock", "14:05" "fourteen oh five",
// with an attached meridiem ("10:30am", "9pm"); a bare hour needs its meridiem. "" when
// `text` is not a time. `meridiem` tells whether the text had one.
std::string timeWords(std::string_view text, bool* meridiem = nullptr);

// The hour of a clock time on the hour ("12:00" -> "twelve"), for "12:00 noon"; "" otherwise.
std::string hourOnlyWords(std::string_view text);

}  // namespace lofivox
