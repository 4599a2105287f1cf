// The abbreviation table and the calendar names.
#include "normalizer/Abbreviations.h"

#include <algorithm>
#include <iterator>

#include "normalizer/Letters.h"

namespace lofivox {

namespace {

using U = AbbreviationUse;

// One row per written form and use. "St" and "Dr" have two rows, one per use: the context
// picks one. Weekdays are in their own table below.
// clang-format off
constexpr Abbreviation Abbreviations[] = {
  {"Dr", "doctor", U::Title},
  {"Mr", "mister", U::Title},
  {"Mrs", "missus", U::Title},
  {"Ms", "miz", U::Title},
  {"Prof", "professor", U::Title},
  {"St", "saint", U::Title},
  {"Mt", "mount", U::Title},
  {"Ft", "fort", U::Title},
  {"Gen", "general", U::Title},
  {"Capt", "captain", U::Title},
  {"Sgt", "sergeant", U::Title},
  {"Lt", "lieutenant", U::Title},
  {"Col", "colonel", U::Title},
  {"Rev", "reverend", U::Title},
  {"Gov", "governor", U::Title},
  {"Sen", "senator", U::Title},
  {"Rep", "representative", U::Title},
  {"Pres", "president", U::Title},
  {"Jr", "junior", U::AfterName},
  {"Sr", "senior", U::AfterName},
  {"St", "street", U::Street},
  {"Dr", "drive", U::Street},
  {"Ave", "avenue", U::Street},
  {"Blvd", "boulevard", U::Street},
  {"Rd", "road", U::Street},
  {"Ln", "lane", U::Street},
  {"Hwy", "highway", U::Street},
  {"Sq", "square", U::Street},
  {"No", "number", U::BeforeNumber},
  {"p", "page", U::BeforeNumber},
  {"pp", "pages", U::BeforeNumber},
  {"Vol", "volume", U::BeforeNumber},
  {"Ch", "chapter", U::BeforeNumber},
  {"Fig", "figure", U::BeforeNumber},
  {"Sec", "section", U::BeforeNumber},
  {"Apt", "apartment", U::BeforeNumber},
  {"Nos", "numbers", U::BeforeNumber},
  {"e.g", "for example", U::Anywhere},
  {"i.e", "that is", U::Anywhere},
  {"etc", "et cetera", U::Anywhere},
  {"vs", "versus", U::Anywhere},
  {"approx", "approximately", U::Anywhere},
  {"incl", "including", U::Anywhere},
  {"dept", "department", U::Anywhere},
  {"esp", "especially", U::Anywhere},
  {"misc", "miscellaneous", U::Anywhere},
  {"govt", "government", U::Anywhere},
  {"Inc", "incorporated", U::Anywhere},
  {"Ltd", "limited", U::Anywhere},
  {"Corp", "corporation", U::Anywhere},
  {"Co", "company", U::Anywhere},
  {"cf", "compare", U::Anywhere},
  {"a.k.a", "also known as", U::Anywhere},
  {"Bros", "brothers", U::Anywhere},
  {"Univ", "university", U::Anywhere},
  {"ca", "circa", U::Anywhere},
};

// Month names with their usual abbreviations, by number.
struct MonthRow {
  std::string_view name;
  std::string_view shortName;
  // A second accepted abbreviation, such as "Sept" beside "Sep"; empty when the month has none.
  std::string_view otherShortName;
};
// Row order carries the meaning: the number is the index plus one, so a row moved or inserted
// would renumber the months after it.
constexpr MonthRow Months[] = {
  {"January", "Jan", ""},         // 1
  {"February", "Feb", ""},        // 2
  {"March", "Mar", ""},           // 3
  {"April", "Apr", ""},           // 4
  {"May", "May", ""},             // 5
  {"June", "Jun", ""},            // 6
  {"July", "Jul", ""},            // 7
  {"August", "Aug", ""},          // 8
  {"September", "Sep", "Sept"},   // 9
  {"October", "Oct", ""},         // 10
  {"November", "Nov", ""},        // 11
  {"December", "Dec", ""},        // 12
};

// Weekday names with their usual abbreviations, by number; Sat and Sun are words as often
// ("I sat.", "the sun"), so they are weekdays only where a date or a range makes them so.
struct WeekdayRow {
  std::string_view name;
  std::string_view shortName;
  std::string_view otherShortName;
  // Concerns the abbreviation alone; weekdayNumber clears the flag when the full name was written.
  bool alsoWord;
};
// Monday must stay first, since the index plus one is the weekday number in both directions.
constexpr WeekdayRow Weekdays[] = {
  {"Monday", "Mon", "", false},          // 1
  {"Tuesday", "Tue", "Tues", false},     // 2
  {"Wednesday", "Wed", "", false},       // 3
  {"Thursday", "Thu", "Thurs", false},   // 4
  {"Friday", "Fri", "", false},          // 5
  {"Saturday", "Sat", "", true},         // 6
  {"Sunday", "Sun", "", true},           // 7
};
// clang-format on

}  // namespace

// Scans the table in order and returns a pointer into it, so the row lives as long as the program
// and the caller never frees it. The use is part of the key: "St" gives "saint" for Title and
// "street" for Street.
const Abbreviation* findAbbreviation(std::string_view written, AbbreviationUse use) {
  for (const Abbreviation& row : Abbreviations) {
    if (row.use != use) continue;
    // For uses other than Anywhere this exact match is the only one, so "no" does not find the
    // "No" row and remains a word.
    if (row.written == written) return &row;
    // The sizes are compared first because std::equal takes its length from `written` alone and
    // would otherwise read past a shorter row.
    if (row.use == U::Anywhere && row.written.size() == written.size() &&
        std::equal(written.begin(), written.end(), row.written.begin(),
                   [](char a, char b) { return (a | 0x20) == (b | 0x20); })) {
      return &row;
    }
  }
  return nullptr;
}

std::string_view monthName(unsigned month) {
  // The range test comes before the subtraction because 0 - 1 would wrap to a huge unsigned index.
  return month >= 1 && month <= 12 ? Months[month - 1].name : "";
}

// Matching is exact in case, so "May" gives 5 but the verb "may" gives 0. Abbreviations must come
// without their period.
unsigned monthNumber(std::string_view word) {
  for (unsigned m = 0; m < std::size(Months); ++m) {
    const MonthRow& row = Months[m];
    if (word == row.name || word == row.shortName ||
        (!row.otherShortName.empty() && word == row.otherShortName)) {
      return m + 1;
    }
  }
  return 0;
}

// Writes `alsoWord` only on a match; when the result is 0 the caller's variable keeps its earlier
// value, so check the number first.
unsigned weekdayNumber(std::string_view word, bool* alsoWord) {
  for (unsigned d = 0; d < std::size(Weekdays); ++d) {
    const WeekdayRow& row = Weekdays[d];
    if (word == row.name || word == row.shortName ||
        (!row.otherShortName.empty() && word == row.otherShortName)) {
      // "Sat" sets true, while "Saturday" and "Mon" set false.
      if (alsoWord != nullptr) *alsoWord = word != row.name && row.alsoWord;
      return d + 1;
    }
  }
  return 0;
}

// The inverse of weekdayNumber for full names: 7 gives "Sunday", and 0 or 8 gives an empty view.
std::string_view weekdayName(unsigned weekday) {
  return weekday >= 1 && weekday <= 7 ? Weekdays[weekday - 1].name : "";
}

}  // namespace lofivox
