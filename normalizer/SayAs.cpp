// <say-as> readings, one reader per interpretation, found in one table.
#include "normalizer/SayAs.h"

#include <vector>

#include "normalizer/Abbreviations.h"
#include "normalizer/DatesTimes.h"
#include "normalizer/Letters.h"
#include "normalizer/Money.h"
#include "normalizer/Numbers.h"
#include "normalizer/Units.h"

namespace lofivox {

namespace {

bool isBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlankByte(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankByte(s.back())) s.remove_suffix(1);
  return s;
}

std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (!isBlankByte(c)) out += c;
  }
  return out;
}

void append(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

// -- Numbers ------------------------------------------------------------------------------------

// "1234", "1,234", "-5", "3.25".
std::string cardinalReading(std::string_view, std::string_view text) {
  return decimalWords(withoutBlanks(text));
}

// "3", "3rd", "1,000th".
std::string ordinalReading(std::string_view, std::string_view text) {
  std::string digits = withoutBlanks(text);
  if (digits.size() > 2) {
    const std::string suffix = lowercase(digits.substr(digits.size() - 2));
    if (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") {
      digits.resize(digits.size() - 2);
    }
  }
  if (!isGroupedNumber(digits)) return "";
  std::string plain;
  for (char c : digits) {
    if (c != ',') plain += c;
  }
  uint64_t value = 0;
  return parseCardinal(plain, value) ? ordinalWords(value) : "";
}

// Every digit by its name; other signs are not read.
std::string digitsReading(std::string_view, std::string_view text) {
  return digitWords(text, false);
}

// -- Characters ---------------------------------------------------------------------------------

// Letters by their names and digits by theirs, one by one; other signs are not read. A letter
// A with no letter beside it is written "ay", since alone it would be read as the article.
std::string charactersReading(std::string_view, std::string_view text) {
  std::vector<std::string> items;
  std::vector<bool> letters;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (isDigit(c)) {
      items.push_back(digitWords(std::string_view(&text[i], 1), false));
      letters.push_back(false);
    } else if (isLetter(c)) {
      items.emplace_back(1, static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
      letters.push_back(true);
    } else if (u >= 0xC0) {  // a letter of another alphabet: its UTF-8 bytes kept whole
      size_t j = i + 1;
      while (j < text.size() && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
      items.emplace_back(text.substr(i, j - i));
      letters.push_back(false);
      i = j - 1;
    }
  }
  std::string out;
  for (size_t k = 0; k < items.size(); ++k) {
    const bool beside = (k > 0 && letters[k - 1]) || (k + 1 < items.size() && letters[k + 1]);
    append(out, items[k] == "A" && !beside ? "ay" : items[k]);
  }
  return out;
}

// -- Dates and times ----------------------------------------------------------------------------

// The fields of a date written with any of / - . , or blanks between them.
std::vector<std::string_view> dateFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == '/' || text[i] == '-' || text[i] == '.' ||
                               text[i] == ',' || isBlankByte(text[i]))) {
      ++i;
    }
    size_t j = i;
    while (j < text.size() && !(text[j] == '/' || text[j] == '-' || text[j] == '.' ||
                                text[j] == ',' || isBlankByte(text[j]))) {
      ++j;
    }
    if (j > i) fields.push_back(text.substr(i, j - i));
    i = j;
  }
  return fields;
}

bool smallNumber(std::string_view digits, size_t longest, unsigned& value) {
  if (digits.size() > longest || !isDigits(digits)) return false;
  value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return true;
}

// A year of four digits, or of two as a date writes it ("24" is 2024, "87" 1987).
bool yearField(std::string_view field, unsigned& year) {
  if (field.size() != 2 && field.size() != 4) return false;
  if (!smallNumber(field, 4, year) || year == 0) return false;
  if (field.size() == 2) year += year < 50 ? 2000 : 1900;
  return true;
}

// A month as a number or a name ("12", "Dec", "December").
bool monthField(std::string_view field, unsigned& month) {
  month = monthNumber(field);
  if (month == 0 && !smallNumber(field, 2, month)) return false;
  return month >= 1 && month <= 12;
}

bool dayField(std::string_view field, unsigned& day) {
  std::string_view digits = field;
  if (digits.size() > 2) {
    const std::string suffix = lowercase(digits.substr(digits.size() - 2));
    if (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") {
      digits.remove_suffix(2);
    }
  }
  return smallNumber(digits, 2, day) && day >= 1 && day <= 31;
}

// A date in the order `format` gives its fields (y, m, d, each once), said as an American
// reader says it: month, day, year.
std::string dateReading(std::string_view format, std::string_view text) {
  unsigned year = 0, month = 0, day = 0;
  if (format.empty()) {
    if (!parseIsoDate(text, year, month, day) && !parseSlashDate(text, year, month, day)) return "";
    return dateWords(year, month, day);
  }
  const std::vector<std::string_view> fields = dateFields(text);
  if (fields.size() != format.size() || format.size() > 3) return "";
  bool y = false, m = false, d = false;
  for (size_t k = 0; k < format.size(); ++k) {
    const char f = format[k];
    bool read = false;
    if (f == 'y' && !y) read = y = yearField(fields[k], year);
    if (f == 'm' && !m) read = m = monthField(fields[k], month);
    if (f == 'd' && !d) read = d = dayField(fields[k], day);
    if (!read) return "";
  }
  std::string out;
  if (m) out = monthName(month);
  if (d) append(out, ordinalWords(day));
  if (y) append(out, yearWords(year));
  return out;
}

// "10:30", "10:30 pm", "7pm", "14:05:09" (hours, minutes, seconds).
std::string timeReading(std::string_view, std::string_view text) {
  const std::string clock = withoutBlanks(text);
  const size_t first = clock.find(':');
  const size_t second = first == std::string::npos ? first : clock.find(':', first + 1);
  if (second == std::string::npos) return timeWords(clock);
  unsigned seconds = 0;
  if (!smallNumber(std::string_view(clock).substr(second + 1), 2, seconds) ||
      clock.size() - second - 1 != 2 || seconds > 59) {
    return "";
  }
  std::string out = timeWords(clock.substr(0, second));
  if (out.empty()) return "";
  const size_t oclock = out.find(" o'clock");
  if (oclock != std::string::npos) out.erase(oclock);
  if (seconds > 0) {
    append(out, "and");
    append(out, cardinalWords(seconds));
    append(out, seconds == 1 ? "second" : "seconds");
  }
  return out;
}

// -- Telephone numbers --------------------------------------------------------------------------

// Each group of digits digit by digit, 0 as "oh", a pause between groups; a leading + "plus".
std::string telephoneReading(std::string_view, std::string_view text) {
  std::string out;
  std::string group;
  size_t groups = 0;
  const auto endGroup = [&] {
    if (group.empty()) return;
    if (groups++ > 0) out += ',';
    append(out, digitWords(group, true));
    group.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      group += c;
    } else if (c == '+' && groups == 0 && group.empty() && out.empty()) {
      out = "plus";
    } else if (c == '-' || c == '.' || c == '(' || c == ')' || c == '/' || isBlankByte(c)) {
      endGroup();
    } else {
      return "";
    }
  }
  endGroup();
  return groups > 0 ? out : "";
}

// -- Currency and units -------------------------------------------------------------------------

// Currency codes and the sign a sum is written with.
struct CurrencyCode {
  const char* code;
  const char* sign;
};
// clang-format off
constexpr CurrencyCode CurrencyCodes[] = {
  // code  sign
  {"USD", "$"},
  {"EUR", "\xE2\x82\xAC"},  // €
  {"GBP", "\xC2\xA3"},      // £
  {"JPY", "\xC2\xA5"},      // ¥
  {"INR", "\xE2\x82\xB9"},  // ₹
};
// clang-format on

// "$42.50", "€10", "42.50 USD", "USD 42.50".
std::string currencyReading(std::string_view, std::string_view text) {
  const std::string sum = withoutBlanks(text);
  if (startsWithCurrency(sum)) return moneyWords(sum);
  for (const CurrencyCode& row : CurrencyCodes) {
    const std::string_view code = row.code;
    std::string amount;
    if (sum.size() > code.size() && sum.compare(0, code.size(), code) == 0) {
      amount = sum.substr(code.size());
    } else if (sum.size() > code.size() &&
               sum.compare(sum.size() - code.size(), code.size(), code) == 0) {
      amount = sum.substr(0, sum.size() - code.size());
    } else {
      continue;
    }
    return moneyWords(std::string(row.sign) + amount);
  }
  return "";
}

// "5 km", "2.5GHz", "1 kg": the number, then its unit in the number's form.
std::string unitReading(std::string_view, std::string_view text) {
  const std::string measure = withoutBlanks(text);
  size_t end = 0;
  while (end < measure.size() &&
         (isDigit(measure[end]) || measure[end] == '.' || measure[end] == ',' ||
          (end == 0 && (measure[end] == '-' || measure[end] == '+')))) {
    ++end;
  }
  const std::string number = decimalWords(std::string_view(measure).substr(0, end));
  if (number.empty() || end == measure.size()) return "";
  const std::string unit = unitWords(std::string_view(measure).substr(end), number == "one");
  if (unit.empty()) return "";
  return number + " " + unit;
}

// The readings by interpret-as; "number" is SSML 1.0's, its format naming the reading.
struct SayAsRow {
  const char* interpretAs;
  std::string (*read)(std::string_view format, std::string_view text);
};
// clang-format off
constexpr SayAsRow SayAsReadings[] = {
  // interpret-as   reader
  {"cardinal",      cardinalReading},
  {"number",        cardinalReading},
  {"ordinal",       ordinalReading},
  {"digits",        digitsReading},
  {"characters",    charactersReading},
  {"spell-out",     charactersReading},
  {"date",          dateReading},
  {"time",          timeReading},
  {"telephone",     telephoneReading},
  {"currency",      currencyReading},
  {"unit",          unitReading},
};
// clang-format on

}  // namespace

std::string sayAsText(std::string_view interpretAs, std::string_view format,
                      std::string_view content) {
  std::string how = lowercase(trimmed(interpretAs));
  std::string shape = lowercase(trimmed(format));
  if (how == "number" && !shape.empty()) {  // <say-as interpret-as="number" format="ordinal">
    how = shape;
    shape.clear();
  }
  const std::string_view text = trimmed(content);
  for (const SayAsRow& row : SayAsReadings) {
    if (how != row.interpretAs) continue;
    std::string words = row.read(shape, text);
    return words.empty() ? std::string(content) : words;
  }
  return std::string(content);
}

}  // namespace lofivox
