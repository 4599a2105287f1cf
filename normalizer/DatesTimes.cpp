// Calendar dates and clock times.
#include "normalizer/DatesTimes.h"

#include "normalizer/Abbreviations.h"
#include "normalizer/Letters.h"
#include "normalizer/Numbers.h"

namespace lofivox {

namespace {

// The length limit also rules out overflow, as callers here ask for at most four digits. On
// failure `value` is left untouched.
bool number(std::string_view digits, size_t minDigits, size_t maxDigits, unsigned& value) {
  if (digits.size() < minDigits || digits.size() > maxDigits || !isDigits(digits)) return false;
  value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return true;
}

bool realDate(unsigned month, unsigned day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Puts one space between parts and none for an empty part, so callers can append results that may
// be "".
void append(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

// "10:30" (hours 0..23, minutes 00..59) -> hours and minutes.
bool parseClock(std::string_view text, unsigned& hours, unsigned& minutes) {
  // Only the first colon splits. In "10:30:15" the rest, "30:15", is too long for minutes and the
  // text is refused, as is "7:5" with its single digit.
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  return number(text.substr(0, colon), 1, 2, hours) && hours <= 23 &&
         number(text.substr(colon + 1), 2, 2, minutes) && minutes <= 59;
}

}  // namespace

std::string dayWords(std::string_view day) {
  std::string_view digits = day;
  // More than two characters are required, so that something is left before the suffix: "21st"
  // leaves "21".
  if (day.size() > 2) {
    const std::string_view suffix = day.substr(day.size() - 2);
    if (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") {
      digits = day.substr(0, day.size() - 2);
    }
  }
  unsigned value = 0;
  if (!number(digits, 1, 2, value) || value < 1 || value > 31) return "";
  return ordinalWords(value);
}

bool parseIsoDate(std::string_view text, unsigned& year, unsigned& month, unsigned& day) {
  // The size test has to come first, since it makes text[4] and text[7] valid to read. The outputs
  // count only when the result is true: "2024-13-05" fills all three and then fails on the month.
  return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
         number(text.substr(0, 4), 4, 4, year) && number(text.substr(5, 2), 2, 2, month) &&
         number(text.substr(8, 2), 2, 2, day) && realDate(month, day);
}

bool parseSlashDate(std::string_view text, unsigned& year, unsigned& month, unsigned& day) {
  if (text.size() == 10 && text[4] == '/' && text[7] == '/') {  // "2024/03/05"
    return number(text.substr(0, 4), 4, 4, year) && number(text.substr(5, 2), 2, 2, month) &&
           number(text.substr(8, 2), 2, 2, day) && realDate(month, day);
  }
  // An American date of ten characters, "12/31/2024", gets here because its fifth character is a
  // digit and not a slash.
  const size_t a = text.find('/');
  if (a == std::string_view::npos) return false;
  const size_t b = text.find('/', a + 1);
  if (b == std::string_view::npos) return false;
  if (!number(text.substr(0, a), 1, 2, month) ||
      !number(text.substr(a + 1, b - a - 1), 1, 2, day)) {
    return false;
  }
  const std::string_view y = text.substr(b + 1);
  // A further slash would be part of `y` and fails as a non-digit. Years of three digits are
  // refused.
  if (!number(y, 2, 4, year) || y.size() == 3) return false;
  // Two-digit years split at 50: "25" becomes 2025, "49" becomes 2049 and "50" becomes 1950.
  if (y.size() == 2) year += year < 50 ? 2000 : 1900;
  return realDate(month, day);
}

std::string dateWords(unsigned year, unsigned month, unsigned day) {
  std::string out(monthName(month));
  append(out, ordinalWords(day));
  if (year > 0) append(out, yearWords(year));
  return out;
}

std::string_view meridiemWords(std::string_view text) {
  const std::string lower = lowercase(text);
  if (lower == "am" || lower == "a.m") return "A M";
  if (lower == "pm" || lower == "p.m") return "P M";
  return "";
}

std::string timeWords(std::string_view text, bool* meridiem) {
  // An attached meridiem: "10:30am", "9pm", "9p.m".
  std::string_view tail;
  for (std::string_view m : {"a.m", "p.m", "am", "pm", "AM", "PM", "A.M", "P.M"}) {
    // Something must stand before the meridiem, so "am" alone is not taken for a time.
    if (text.size() > m.size() && text.substr(text.size() - m.size()) == m) {
      tail = m;
      text.remove_suffix(m.size());
      break;
    }
  }
  // Set before the time is checked, so it can be true even when the result is "", as for
  // "13:00pm".
  if (meridiem != nullptr) *meridiem = !tail.empty();
  unsigned hours = 0, minutes = 0;
  std::string out;
  if (parseClock(text, hours, minutes)) {
    // With a meridiem only hours 1 to 12 make sense; without one, 0 to 23 pass.
    if (!tail.empty() && (hours == 0 || hours > 12)) return "";
    out = cardinalWords(hours);
    if (minutes == 0) {
      // "7:00" gets "o'clock", but in "7:00am" the meridiem takes its place: "seven A M".
      if (tail.empty()) append(out, "o'clock");
    } else if (minutes < 10) {
      append(out, "oh");
      append(out, cardinalWords(minutes));
    } else {
      append(out, cardinalWords(minutes));
    }
  } else if (!tail.empty() && number(text, 1, 2, hours) && hours >= 1 && hours <= 12) {
    out = cardinalWords(hours);
  } else {
    return "";
  }
  append(out, meridiemWords(tail));
  return out;
}

std::string hourOnlyWords(std::string_view text) {
  unsigned hours = 0, minutes = 0;
  // Minutes other than zero give "", so "12:30" is left for timeWords.
  if (!parseClock(text, hours, minutes) || minutes != 0) return "";
  return cardinalWords(hours);
}

}  // namespace lofivox
