// The token kinds and the context tests they share.
#include "normalizer/TokenKinds.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "normalizer/Abbreviations.h"
#include "normalizer/DatesTimes.h"
#include "normalizer/Letters.h"
#include "normalizer/Money.h"
#include "normalizer/Numbers.h"
#include "normalizer/Symbols.h"
#include "normalizer/Units.h"
#include "normalizer/Web.h"

namespace lofivox {

using Tokens = std::vector<Token>;

WordWriter::WordWriter(const Tokens& t, std::vector<SpokenWord>& w, const WordKnown* known)
    : tokens(t), words(w), owned(t.size(), false), knownWords(known) {}

void WordWriter::say(std::string_view text, size_t token) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) {
      SpokenWord w;
      w.text.assign(text.substr(i, j - i));
      w.word = static_cast<int>(token);
      w.textStart = tokens[token].start;
      w.textEnd = tokens[token].end;
      words.push_back(std::move(w));
    }
    i = j;
  }
}

void WordWriter::sayPhonemes(std::string_view phonemes, size_t token) {
  SpokenWord w;
  w.text.assign(phonemes);
  w.phonemes = true;
  w.word = static_cast<int>(token);
  w.textStart = tokens[token].start;
  w.textEnd = tokens[token].end;
  words.push_back(std::move(w));
}

void WordWriter::pause(Pause p) {
  if (!words.empty() && words.back().pause < p) words.back().pause = p;
}

void WordWriter::ownPeriod(size_t token) {
  owned[token] = true;
}

namespace {

// -- Context ---------------------------------------------------------------------------------

const Token* tokenAt(const Tokens& t, size_t i) {
  return i < t.size() ? &t[i] : nullptr;
}

// The token before `i` when no pause stands between them.
const Token* before(const Tokens& t, size_t i) {
  if (i == 0 || i > t.size()) return nullptr;
  const Token& p = t[i - 1];
  return p.pause == Pause::None && !p.period ? &p : nullptr;
}

// The token after `i` when no pause stands between them.
const Token* after(const Tokens& t, size_t i) {
  if (i + 1 >= t.size()) return nullptr;
  const Token& p = t[i];
  return p.pause == Pause::None && !p.period ? &t[i + 1] : nullptr;
}

// A period after an abbreviation also ends the sentence when a capitalised word or nothing
// follows it.
void periodEndsSentenceIfCapitalFollows(const Tokens& t, size_t i, WordWriter& out) {
  const Token* next = tokenAt(t, i + 1);
  if (next != nullptr && !isCapitalized(next->text)) out.ownPeriod(i);
}

bool isDeterminer(std::string_view w) {
  static constexpr std::string_view Determiners[] = {"the",   "a",    "an",    "our",  "your",
                                                     "their", "his",  "her",   "its",  "my",
                                                     "this",  "that", "these", "those"};
  const std::string lower = lowercase(w);
  return std::find(std::begin(Determiners), std::end(Determiners), lower) != std::end(Determiners);
}

bool afterDeterminer(const Tokens& t, size_t i) {
  const Token* p = before(t, i);
  return p != nullptr && isDeterminer(p->text);
}

// Digits with optional sign, separators and decimal part.
bool isNumber(std::string_view s) {
  return !decimalWords(s).empty();
}

bool isPlainInteger(std::string_view s) {
  return isDigits(s) && (s.size() == 1 || s[0] != '0');
}

bool isQuantity(std::string_view s) {
  return isNumber(s) && s != "+" && s != "-";
}

// Whether a number said as a quantity takes a singular unit.
bool isOne(std::string_view s) {
  return s == "1" || s == "1.0" || s == "-1";
}

// Length of the number at the start of `s`: sign, digits, separators, one decimal point.
size_t numberPrefix(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  size_t end = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (isDigit(s[i])) {
      end = i + 1;
    } else if ((s[i] == ',' || (s[i] == '.' && !point)) && i + 1 < s.size() && isDigit(s[i + 1])) {
      point = point || s[i] == '.';
    } else {
      break;
    }
  }
  return end;
}

std::string numberWordsOf(std::string_view s) {
  if (isDigits(s) && s.size() > 1 && s[0] == '0') return digitWords(s, true);
  return decimalWords(s);
}

// A year when it is four digits from 1000 to 2099.
bool isYear(std::string_view s) {
  return s.size() == 4 && isDigits(s) && s[0] != '0' &&
         (s[0] == '1' || (s[0] == '2' && s[1] == '0'));
}

unsigned valueOf(std::string_view digits) {
  uint64_t v = 0;
  parseCardinal(digits, v);
  return static_cast<unsigned>(std::min<uint64_t>(v, 0xFFFFFFFF));
}

// -- Inline phonemes --------------------------------------------------------------------------
// First: their text is the user's own and no other reading may touch it.

size_t matchInlinePhonemes(const Tokens& t, size_t i) {
  return t[i].phonemes ? 1 : 0;
}
void expandInlinePhonemes(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.sayPhonemes(t[i].text, i);
}

// -- Web addresses ------------------------------------------------------------------------------
// Before numbers and abbreviations: addresses hold dots, digits and signs that those read
// otherwise ("example.com", "v2.example.org").

size_t matchWebAddress(const Tokens& t, size_t i) {
  return isEmailAddress(t[i].text) || isWebAddress(t[i].text) ? 1 : 0;
}
void expandWebAddress(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(webWords(t[i].text), i);
}

// -- Dates written in digits --------------------------------------------------------------------
// Before phone numbers, ranges and fractions, whose signs they share ("2024-03-05", "3/14/2025").

size_t matchNumericDate(const Tokens& t, size_t i) {
  unsigned y, m, d;
  return parseIsoDate(t[i].text, y, m, d) || parseSlashDate(t[i].text, y, m, d) ? 1 : 0;
}
void expandNumericDate(const Tokens& t, size_t i, size_t, WordWriter& out) {
  unsigned y = 0, m = 0, d = 0;
  if (!parseIsoDate(t[i].text, y, m, d)) parseSlashDate(t[i].text, y, m, d);
  out.say(dateWords(y, m, d), i);
}

// -- Clock times --------------------------------------------------------------------------------
// Before ratios and numbers: "10:30", "9 p.m.", "12:00 noon".

bool isMeridiemToken(const Token* t) {
  return t != nullptr && !meridiemWords(t->text).empty();
}

size_t matchClockTime(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  const Token* next = after(t, i);
  if (!timeWords(s).empty()) {
    const bool attached = s.find_first_of("aApP") != std::string::npos;
    if (!attached &&
        (isMeridiemToken(next) || (next && (next->text == "noon" || next->text == "midnight")))) {
      return 2;
    }
    return 1;
  }
  if (isPlainInteger(s) && s.size() <= 2 && valueOf(s) >= 1 && valueOf(s) <= 12 &&
      isMeridiemToken(next)) {
    return 2;
  }
  return 0;
}
void expandClockTime(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  const std::string& s = t[i].text;
  if (count == 1) {
    out.say(timeWords(s), i);
    return;
  }
  const Token& next = t[i + 1];
  if (next.text == "noon" || next.text == "midnight") {
    const std::string hour = hourOnlyWords(s);
    out.say(hour.empty() ? timeWords(s) : hour, i);
    out.say(next.text, i + 1);
    return;
  }
  std::string clock = s.find(':') != std::string::npos ? timeWords(s) : cardinalWords(valueOf(s));
  // "7:00 pm" is "seven P M", not "seven o'clock P M".
  const size_t oclock = clock.find(" o'clock");
  if (oclock != std::string::npos) clock.erase(oclock);
  out.say(clock, i);
  out.say(meridiemWords(next.text), i + 1);
  if (next.period) periodEndsSentenceIfCapitalFollows(t, i + 1, out);
}

// -- Ratios ---------------------------------------------------------------------------------------
// After clock times: "3:1" has no minutes, so it is a ratio.

size_t matchRatio(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  const size_t colon = s.find(':');
  return colon != std::string::npos && isPlainInteger(s.substr(0, colon)) &&
                 isPlainInteger(s.substr(colon + 1))
             ? 1
             : 0;
}
void expandRatio(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  const size_t colon = s.find(':');
  out.say(numberWords(s.substr(0, colon)) + " to " + numberWords(s.substr(colon + 1)), i);
}

// -- Money
// ------------------------------------------------------------------------------------------ Before
// numbers, so that the sign is said after the sum; takes a scale word behind it.

size_t matchMoney(const Tokens& t, size_t i) {
  if (moneyWords(t[i].text).empty()) return 0;
  const Token* next = after(t, i);
  return next != nullptr && isScaleWord(next->text) &&
                 t[i].text.find_first_of("kKMmB") == std::string::npos
             ? 2
             : 1;
}
void expandMoney(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  if (count == 2) {
    // "$1.2 million": the scale is said before the currency; the number reads the sum's
    // token, "million dollars" the scale's.
    const std::string words = moneyWords(t[i].text, t[i + 1].text);
    const size_t scale = words.find(" " + t[i + 1].text + " ");
    out.say(words.substr(0, scale), i);
    out.say(scale == std::string::npos ? "" : words.substr(scale + 1), i + 1);
    return;
  }
  out.say(moneyWords(t[i].text), i);
}

// -- Phone numbers
// ----------------------------------------------------------------------------------- Before
// ranges: "555-1234" is a number to dial, not "five hundred fifty five to ...".

bool digitGroups(std::string_view s, std::vector<std::string_view>& groups) {
  groups.clear();
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find_first_of("-.", i);
    if (j == std::string_view::npos) j = s.size();
    const std::string_view g = s.substr(i, j - i);
    if (!isDigits(g)) return false;
    groups.push_back(g);
    i = j + 1;
  }
  return true;
}

bool isPhoneNumber(std::string_view s) {
  std::vector<std::string_view> g;
  if (!digitGroups(s, g)) return false;
  auto sizes = [&](std::initializer_list<size_t> want) {
    if (g.size() != want.size()) return false;
    size_t k = 0;
    for (size_t w : want) {
      if (g[k++].size() != w) return false;
    }
    return true;
  };
  return sizes({3, 4}) || sizes({3, 3, 4}) || (sizes({1, 3, 3, 4}) && g[0] == "1");
}

size_t matchPhone(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (s == "911" || s == "411" || s == "311") return 1;
  // "(555) 123-4567": the area code in brackets, then the number.
  const Token* next = after(t, i);
  if (t[i].bracketed && s.size() == 3 && isDigits(s) && next != nullptr &&
      isPhoneNumber(next->text) && next->text.size() == 8) {
    return 2;
  }
  return isPhoneNumber(s) ? 1 : 0;
}
void sayPhoneGroups(const Tokens& t, size_t i, WordWriter& out) {
  std::vector<std::string_view> groups;
  const std::string& s = t[i].text;
  if (!digitGroups(s, groups)) {
    out.say(digitWords(s, true), i);
    return;
  }
  for (size_t k = 0; k < groups.size(); ++k) {
    const std::string_view g = groups[k];
    // Toll-free codes after the country code are said as hundreds: "one eight hundred".
    const bool tollFree =
        k == 1 && groups.size() == 4 && g.size() == 3 && g[1] == '0' && g[2] == '0';
    out.say(tollFree ? numberWords(g) : digitWords(g, true), i);
    if (k + 1 < groups.size()) out.pause(Pause::Comma);
  }
}
void expandPhone(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  if (count == 2) {
    out.say(digitWords(t[i].text, true), i);
    out.pause(Pause::Comma);
    sayPhoneGroups(t, i + 1, out);
    return;
  }
  sayPhoneGroups(t, i, out);
}

// -- Ranges
// ---------------------------------------------------------------------------------------------
// After phone numbers and dates, before numbers: "10-20", "1939-1945", "$10-$20", "9am-5pm".

// One end of a range said alone; "" when it is no quantity.
std::string rangeEnd(std::string_view s) {
  if (isYear(s)) return yearWords(valueOf(s));
  if (!moneyWords(s).empty()) return moneyWords(s);
  if (!timeWords(s).empty()) return timeWords(s);
  if (s.size() > 1 && s.back() == '%' && isNumber(s.substr(0, s.size() - 1))) {
    return numberWordsOf(s.substr(0, s.size() - 1)) + " percent";
  }
  if (!s.empty() && s[0] != '-' && s[0] != '+' && isNumber(s)) return numberWordsOf(s);
  return "";
}

size_t matchRange(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  const size_t dash = s.find('-', 1);
  if (dash == std::string::npos || s.find('-', dash + 1) != std::string::npos) return 0;
  const std::string left = s.substr(0, dash), right = s.substr(dash + 1);
  if (rangeEnd(left).empty() || right.empty()) return 0;
  if (!rangeEnd(right).empty()) return 1;
  // "$10-20": the currency written once.
  return startsWithCurrency(left) && isNumber(right) ? 1 : 0;
}
void expandRange(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  const size_t dash = s.find('-', 1);
  const std::string left = s.substr(0, dash), right = s.substr(dash + 1);
  if (startsWithCurrency(left) && !startsWithCurrency(right)) {
    const size_t sign = left.find_first_of("0123456789");
    out.say(numberWordsOf(left.substr(sign)) + " to " + moneyWords(left.substr(0, sign) + right),
            i);
    return;
  }
  out.say(rangeEnd(left) + " to " + rangeEnd(right), i);
}

// -- Percentages
// --------------------------------------------------------------------------------------------

size_t matchPercent(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  return s.size() > 1 && s.back() == '%' && isNumber(s.substr(0, s.size() - 1)) ? 1 : 0;
}
void expandPercent(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  out.say(numberWordsOf(s.substr(0, s.size() - 1)) + " percent", i);
}

// -- Decades
// ---------------------------------------------------------------------------------------------
// Before measurements: the "s" of "1990s" is no unit of seconds.

std::string decadeWords(std::string_view s) {
  if (s.size() < 3 || s.back() != 's') return "";
  std::string_view digits = s.substr(0, s.size() - 1);
  const bool clipped = digits[0] == '\'';
  if (clipped) digits.remove_prefix(1);
  if (!isDigits(digits) || digits.back() != '0') return "";
  if (digits.size() == 4 && isYear(digits)) return pluralOf(yearWords(valueOf(digits)));
  if (digits.size() == 2 && digits[0] != '0') return pluralOf(cardinalWords(valueOf(digits)));
  return "";
}

size_t matchDecade(const Tokens& t, size_t i) {
  return decadeWords(t[i].text).empty() ? 0 : 1;
}
void expandDecade(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(decadeWords(t[i].text), i);
}

// -- Measurements
// ---------------------------------------------------------------------------------------------
// Before plain numbers: "5 km", "72°F", "2.5GB"; the unit may stand apart or be attached.

size_t matchMeasure(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  const size_t n = numberPrefix(s);
  if (n == 0) return 0;
  if (n < s.size())
    return isQuantity(s.substr(0, n)) && !unitWords(s.substr(n), false).empty() ? 1 : 0;
  const Token* next = after(t, i);
  if (next == nullptr && i + 1 < t.size() && t[i].period == false && t[i].pause == Pause::None)
    return 0;
  if (next == nullptr) return 0;
  return isQuantity(s) && !unitWords(next->text, false).empty() ? 2 : 0;
}
void expandMeasure(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  const std::string& s = t[i].text;
  if (count == 1) {
    const size_t n = numberPrefix(s);
    const std::string number = s.substr(0, n);
    out.say(numberWordsOf(number) + " " + unitWords(s.substr(n), isOne(number)), i);
    return;
  }
  out.say(numberWordsOf(s), i);
  out.say(unitWords(t[i + 1].text, isOne(s)), i + 1);
  if (t[i + 1].period) periodEndsSentenceIfCapitalFollows(t, i + 1, out);
}

// -- Fractions
// ----------------------------------------------------------------------------------------------------
// After dates (3/14/2025 has two slashes); "24/7" is a compound, read by its own row first.

std::string denominatorWords(unsigned d, bool plural) {
  std::string w = d == 2 ? "half" : d == 4 ? "quarter" : ordinalWords(d);
  if (!plural) return w;
  if (w == "half") return "halves";
  return w + "s";
}

bool parseFraction(std::string_view s, unsigned& n, unsigned& d) {
  const size_t slash = s.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view a = s.substr(0, slash), b = s.substr(slash + 1);
  if (!isPlainInteger(a) || !isPlainInteger(b) || a.size() > 3 || b.size() > 3) return false;
  n = valueOf(a);
  d = valueOf(b);
  return d >= 2 && (d <= 10 || d == 16 || d == 32 || d == 64 || d == 100);
}

std::string fractionWords(unsigned n, unsigned d) {
  return cardinalWords(n) + " " + denominatorWords(d, n != 1);
}

// "2½": a whole number and a fraction sign.
std::string vulgarFractionWords(std::string_view s) {
  static constexpr struct {
    std::string_view sign, words;
  } Signs[] = {{"\xC2\xBD", "a half"}, {"\xC2\xBC", "a quarter"}, {"\xC2\xBE", "three quarters"}};
  for (const auto& f : Signs) {
    if (s.size() > f.sign.size() && s.substr(s.size() - f.sign.size()) == f.sign &&
        isPlainInteger(s.substr(0, s.size() - f.sign.size()))) {
      return numberWords(s.substr(0, s.size() - f.sign.size())) + " and " + std::string(f.words);
    }
  }
  return "";
}

size_t matchFraction(const Tokens& t, size_t i) {
  if (!vulgarFractionWords(t[i].text).empty()) return 1;
  unsigned n, d;
  const Token* next = after(t, i);
  if (isPlainInteger(t[i].text) && next != nullptr && parseFraction(next->text, n, d) && n < d)
    return 2;
  return parseFraction(t[i].text, n, d) ? 1 : 0;
}
void expandFraction(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  unsigned n = 0, d = 0;
  if (count == 2) {
    // "5 1/2": "five and a half".
    parseFraction(t[i + 1].text, n, d);
    out.say(numberWords(t[i].text) + " and", i);
    out.say(n == 1 ? "a " + denominatorWords(d, false) : fractionWords(n, d), i + 1);
    return;
  }
  if (!vulgarFractionWords(t[i].text).empty()) return out.say(vulgarFractionWords(t[i].text), i);
  parseFraction(t[i].text, n, d);
  out.say(n == 1 && d == 2 ? "one half" : fractionWords(n, d), i);
}

// -- Ordinals
// ---------------------------------------------------------------------------------------------------------

size_t matchOrdinal(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (s.size() < 3) return 0;
  const std::string suffix = lowercase(s.substr(s.size() - 2));
  const std::string digits = s.substr(0, s.size() - 2);
  std::string plain;
  for (char c : digits) {
    if (c != ',') plain += c;
  }
  if (!isGroupedNumber(digits) || !isPlainInteger(plain)) return 0;
  uint64_t v = 0;
  if (!parseCardinal(plain, v)) return 0;
  const unsigned last = static_cast<unsigned>(v % 10), tens = static_cast<unsigned>(v % 100);
  const char* want = (tens >= 11 && tens <= 13) ? "th"
                     : last == 1                ? "st"
                     : last == 2                ? "nd"
                     : last == 3                ? "rd"
                                                : "th";
  return suffix == want ? 1 : 0;
}
void expandOrdinal(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  std::string plain;
  for (char c : s.substr(0, s.size() - 2)) {
    if (c != ',') plain += c;
  }
  uint64_t v = 0;
  parseCardinal(plain, v);
  out.say(ordinalWords(v), i);
}

// -- Years
// ---------------------------------------------------------------------------------------------------------
// Four digits from 1000 to 2099 without separators are years far more often than counts.

size_t matchYear(const Tokens& t, size_t i) {
  return isYear(t[i].text) ? 1 : 0;
}
void expandYear(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(yearWords(valueOf(t[i].text)), i);
}

// -- Numbers
// ------------------------------------------------------------------------------------------------------------
// Cardinals, negatives and decimals; a long digit string is read in groups.

size_t matchNumber(const Tokens& t, size_t i) {
  return isNumber(t[i].text) ? 1 : 0;
}
void expandNumber(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (isDigits(s) && s.size() > 15) {
    for (size_t k = 0; k < s.size(); k += 3) {
      out.say(digitWords(s.substr(k, 3), false), i);
      out.pause(Pause::Comma);
    }
    return;
  }
  out.say(numberWordsOf(s), i);
}

// -- Long codes
// -------------------------------------------------------------------------------------------------------------
// A hash or key is spelled in groups of four, each followed by a short pause.

bool isCode(std::string_view s) {
  if (s.size() < 12) return false;
  const bool alnum =
      std::all_of(s.begin(), s.end(), [](char c) { return isLetter(c) || isDigit(c); });
  const bool digits = std::any_of(s.begin(), s.end(), isDigit);
  const bool letters = std::any_of(s.begin(), s.end(), isLetter);
  return alnum && digits && letters;
}

size_t matchCode(const Tokens& t, size_t i) {
  return isCode(t[i].text) ? 1 : 0;
}
void expandCode(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  for (size_t k = 0; k < s.size(); k += 4) {
    for (char c : s.substr(k, 4)) {
      out.say(isDigit(c) ? digitWords(std::string_view(&c, 1), false)
                         : spellLetters(std::string_view(&c, 1)),
              i);
    }
    out.pause(Pause::Comma);
  }
}

// -- Month and day
// ---------------------------------------------------------------------------------------------------------
// "Jan. 5", "March 14th", "on July 4": the day is an ordinal. Before abbreviations, which
// read a month alone.

bool isMonthWord(const Token& t) {
  const unsigned m = monthNumber(t.text);
  if (m == 0) return false;
  return t.text == monthName(m) || t.period || t.text.size() == 3 || t.text == "Sept";
}

size_t matchMonthDay(const Tokens& t, size_t i) {
  if (!isMonthWord(t[i])) return 0;
  const Token* next = tokenAt(t, i + 1);
  if (next == nullptr || t[i].pause != Pause::None || dayWords(next->text).empty()) return 0;
  return 2;
}
void expandMonthDay(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(monthName(monthNumber(t[i].text)), i);
  out.ownPeriod(i);
  out.say(dayWords(t[i + 1].text), i + 1);
}

// -- Day and month
// "5 January", "21st March": said "the fifth of January". Before numbers' plain reading.

size_t matchDayMonth(const Tokens& t, size_t i) {
  const Token* next = after(t, i);
  if (next == nullptr || dayWords(t[i].text).empty()) return 0;
  const unsigned m = monthNumber(next->text);
  return m != 0 && (next->text == monthName(m) || next->period) ? 2 : 0;
}
void expandDayMonth(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say("the " + dayWords(t[i].text) + " of", i);
  out.say(monthName(monthNumber(t[i + 1].text)), i + 1);
  if (t[i + 1].period) periodEndsSentenceIfCapitalFollows(t, i + 1, out);
}

// -- Abbreviations
// ----------------------------------------------------------------------------------------------------------
// Titles before names, street words after them, and the rest with their period. Before
// Roman numerals and words in capitals, which would read "St" or "No" otherwise.

const Abbreviation* abbreviationFor(const Tokens& t, size_t i) {
  const Token& k = t[i];
  if (k.text.size() > 6 || !isLetter(k.text[0])) return nullptr;  // "approx" is the longest
  const Token* next = tokenAt(t, i + 1);
  const Token* prev = i > 0 ? &t[i - 1] : nullptr;
  const bool joinedNext = next != nullptr && k.pause == Pause::None;
  using U = AbbreviationUse;
  if (const Abbreviation* a = findAbbreviation(k.text, U::Title)) {
    if (joinedNext && isCapitalized(next->text)) return a;
  }
  if (const Abbreviation* a = findAbbreviation(k.text, U::BeforeNumber)) {
    if (joinedNext && (k.period || a->written.size() > 2) && isDigit(next->text[0])) return a;
  }
  const bool afterName = prev != nullptr && prev->pause <= Pause::Comma && !prev->period &&
                         (isCapitalized(prev->text) || isDigit(prev->text[0]));
  if (const Abbreviation* a = findAbbreviation(k.text, U::AfterName)) {
    if (afterName) return a;
  }
  if (const Abbreviation* a = findAbbreviation(k.text, U::Street)) {
    if (afterName && (k.period || a->written.size() > 2)) return a;
  }
  if (const Abbreviation* a = findAbbreviation(k.text, U::Anywhere)) {
    if (k.period || k.text.find('.') != std::string::npos) return a;
  }
  if (const Abbreviation* a = findAbbreviation(k.text, U::Weekday)) {
    if (k.period || k.pause == Pause::Comma) return a;  // "Mon.", "Mon, Jan 5"
  }
  return nullptr;
}

size_t matchAbbreviation(const Tokens& t, size_t i) {
  if (abbreviationFor(t, i) != nullptr) return 1;
  // A month alone: "Jan. and Feb.", "Jan 2020".
  const unsigned month = monthNumber(t[i].text);
  if (month == 0 || t[i].text == monthName(month)) return 0;
  const Token* next = after(t, i);
  return t[i].period || (next != nullptr && isYear(next->text)) ? 1 : 0;
}
void expandAbbreviation(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const Abbreviation* a = abbreviationFor(t, i);
  if (a == nullptr) {
    out.say(monthName(monthNumber(t[i].text)), i);
    periodEndsSentenceIfCapitalFollows(t, i, out);
    return;
  }
  out.say(a->said, i);
  using U = AbbreviationUse;
  const bool neverEnds =
      a->use == U::Title || a->use == U::BeforeNumber ||
      (a->use == U::Anywhere && a->written != "etc" && !isCapitalized(a->written));
  if (neverEnds) {
    out.ownPeriod(i);
  } else {
    periodEndsSentenceIfCapitalFollows(t, i, out);
  }
}

// -- Roman numerals
// -----------------------------------------------------------------------------------------------------------
// Only where the word before makes them numbers: "World War II", "Chapter IV", "Henry VIII".

bool countsWithRoman(std::string_view w) {
  static constexpr std::string_view Words[] = {
      "War",     "Chapter", "Part",   "Volume",  "Vol",      "Book",      "Act",      "Scene",
      "Section", "Phase",   "Stage",  "Level",   "Type",     "Class",     "Bowl",     "Apollo",
      "Rocky",   "Episode", "Season", "Article", "Appendix", "Round",     "Title",    "Fantasy",
      "Mark",    "Mk",      "Grade",  "Series",  "Division", "Amendment", "Schedule", "Game"};
  return std::find(std::begin(Words), std::end(Words), w) != std::end(Words);
}

bool isRegnalName(std::string_view w) {
  static constexpr std::string_view Names[] = {
      "Henry", "Elizabeth", "Charles", "George", "Edward",    "William",   "James",     "Richard",
      "Louis", "Mary",      "John",    "Peter",  "Catherine", "Alexander", "Frederick", "Philip",
      "Paul",  "Benedict",  "Pius",    "Leo",    "Gregory",   "Clement",   "Napoleon",  "Victor"};
  return std::find(std::begin(Names), std::end(Names), w) != std::end(Names);
}

size_t matchRoman(const Tokens& t, size_t i) {
  const unsigned v = romanValue(t[i].text);
  const Token* prev = before(t, i);
  if (v == 0 || prev == nullptr || !isCapitalized(prev->text)) return 0;
  if (countsWithRoman(prev->text)) return v <= 100 ? 1 : 0;
  if (t[i].text == "I" || t[i].text == "V" || t[i].text == "X")
    return isRegnalName(prev->text) ? 1 : 0;
  return v <= 40 && isWord(prev->text) && !isAllCaps(prev->text) ? 1 : 0;
}
void expandRoman(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const unsigned v = romanValue(t[i].text);
  if (countsWithRoman(before(t, i)->text)) {
    out.say(cardinalWords(v), i);
  } else {
    out.say("the " + ordinalWords(v), i);
  }
}

// -- Signs
// ---------------------------------------------------------------------------------------------------------------------
// A token of signs alone ("&", "+", "="), or a sign before a number ("#5", "~5").

bool isSigns(std::string_view s) {
  size_t n = 0;
  while (!s.empty() && !symbolName(s, &n).empty()) s.remove_prefix(n);
  return s.empty();
}

size_t matchSign(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (isSigns(s)) return 1;
  if ((s[0] == '#' || s[0] == '~') && s.size() > 1 && isNumber(s.substr(1))) return 1;
  return 0;
}
void expandSign(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (isSigns(s)) {
    out.say(s == "#" ? "hash" : symbolWords(s), i);
    return;
  }
  out.say(std::string(symbolName(s)) + " " + numberWordsOf(s.substr(1)), i);
}

bool parseFraction(std::string_view s, unsigned& n, unsigned& d);

// -- Slash compounds
// ---------------------------------------------------------------------------------------------------------------
// "and/or", "24/7", "w/o", "his/her".

size_t matchSlashCompound(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (s == "24/7" || s == "w/o" || s == "w/" || s == "W/O") return 1;
  const size_t slash = s.find('/');
  if (slash == std::string::npos || s.find('/', slash + 1) != std::string::npos) return 0;
  const std::string a = s.substr(0, slash), b = s.substr(slash + 1);
  unsigned n, d;
  if (isPlainInteger(a) && isPlainInteger(b)) return parseFraction(s, n, d) ? 0 : 1;  // "50/50"
  return isWord(a) && isWord(b) ? 1 : 0;
}
void expandSlashCompound(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (s == "24/7") return out.say("twenty four seven", i);
  if (s == "w/o" || s == "W/O") return out.say("without", i);
  if (s == "w/") return out.say("with", i);
  const size_t slash = s.find('/');
  const std::string a = s.substr(0, slash), b = s.substr(slash + 1);
  if (isDigits(a)) return out.say(numberWords(a) + " " + numberWords(b), i);
  static constexpr std::string_view Pronouns[] = {"he", "she", "his", "her", "him", "hers"};
  const bool pronouns =
      std::find(std::begin(Pronouns), std::end(Pronouns), lowercase(a)) != std::end(Pronouns) &&
      std::find(std::begin(Pronouns), std::end(Pronouns), lowercase(b)) != std::end(Pronouns);
  out.say(letterRunWords(a), i);
  if (pronouns) out.say("or", i);
  out.say(letterRunWords(b), i);
}

// -- Letters with dots
// ------------------------------------------------------------------------------------------------------------------
// "U.S.", "D.C.", "Ph.D.": spelled, their last period theirs.

size_t matchDottedLetters(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (s.size() < 3) return 0;
  for (size_t k = 0; k < s.size(); ++k) {
    if (k % 2 == 1 ? s[k] != '.' : !isLetter(s[k])) return s == "Ph.D" ? 1 : 0;
  }
  return 1;
}
void expandDottedLetters(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(spellLetters(t[i].text), i);
  periodEndsSentenceIfCapitalFollows(t, i, out);
}

// -- Letters and digits
// -------------------------------------------------------------------------------------------------------------------
// "MP3", "4K", "COVID-19", "B2B", "F-16": runs of letters and of digits, each read alone.

bool isMixed(std::string_view s) {
  bool letters = false, digits = false;
  for (char c : s) {
    if (isLetter(c)) {
      letters = true;
    } else if (isDigit(c)) {
      digits = true;
    } else if (c != '-') {
      return false;
    }
  }
  return letters && digits && (isLetter(s[0]) || isDigit(s[0]));
}

size_t matchMixed(const Tokens& t, size_t i) {
  return isMixed(t[i].text) ? 1 : 0;
}
void expandMixed(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  size_t a = 0;
  while (a < s.size()) {
    if (s[a] == '-') {
      ++a;
      continue;
    }
    size_t b = a;
    const bool digits = isDigit(s[a]);
    while (b < s.size() && s[b] != '-' && isDigit(s[b]) == digits) ++b;
    const std::string run = s.substr(a, b - a);
    const std::string suffix = digits ? lowercase(s.substr(b, 2)) : "";
    const bool ordinal = (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th") &&
                         (b + 2 == s.size() || !isLetter(s[b + 2])) && isPlainInteger(run);
    if (ordinal) {
      out.say(ordinalWords(valueOf(run)), i);  // "3rd-party"
      b += 2;
    } else if (digits && b < s.size() && s[b] == 's' && b + 1 == s.size() &&
               !decadeWords(run + "s").empty()) {
      out.say(decadeWords(run + "s"), i);  // "mid-1990s"
      b += 1;
    } else if (digits && isYear(run) && a > 0) {
      out.say(yearWords(valueOf(run)), i);  // "pre-1945"
    } else if (digits) {
      out.say(run.size() <= 4 ? numberWordsOf(run) : digitWords(run, false), i);
    } else {
      out.say(run.size() <= 3 && !isLower(run[0]) ? spellLetters(run) : letterRunWords(run), i);
    }
    a = b;
  }
}

// -- Words
// -------------------------------------------------------------------------------------------------------------------------------------
// Letters, apostrophes and hyphens: words in capitals spelled or said, the letter A told from
// the article, hyphenated words read part by part, very long runs read in parts.

bool isSingleCapital(const Token* t) {
  return t != nullptr && t->text.size() == 1 && isUpper(t->text[0]);
}

size_t matchWords(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (!isLetter(s[0]) || !isLetter(s.back())) return 0;
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return isLetter(c) || c == '\'' || c == '-'; })
             ? 1
             : 0;
}

void sayLetterRun(const Tokens& t, size_t i, std::string_view run, WordWriter& out) {
  out.say(letterRunWords(run, afterDeterminer(t, i), out.known()), i);
}

void expandWords(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (s == "A") {
    // The letter when it is spelled among letters or named ("an A"), else the article.
    const Token* prev = before(t, i);
    const bool letter = isSingleCapital(prev) || isSingleCapital(after(t, i)) ||
                        (prev != nullptr && lowercase(prev->text) == "an");
    out.say(letter ? "A" : "a", i);
    return;
  }
  if (s == "OK") return out.say("okay", i);
  if (s == "WWI" || s == "WWII") return out.say(s == "WWI" ? "World War one" : "World War two", i);
  size_t a = 0;
  while (a < s.size()) {
    size_t b = s.find('-', a);
    if (b == std::string::npos) b = s.size();
    if (b > a) sayLetterRun(t, i, std::string_view(s).substr(a, b - a), out);
    a = b + 1;
  }
}

// -- Anything else
// -----------------------------------------------------------------------------------------------------------------------------
// Last, matching every token: runs of letters, digits and signs, each read as such; signs
// without a name (brackets, quotes, dots) are silent.

size_t matchAnything(const Tokens&, size_t) {
  return 1;
}
void expandAnything(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  size_t a = 0;
  while (a < s.size()) {
    size_t b = a;
    if (isLetter(s[a])) {
      while (b < s.size() &&
             (isLetter(s[b]) || (s[b] == '\'' && b + 1 < s.size() && isLetter(s[b + 1]))))
        ++b;
      const std::string_view run = std::string_view(s).substr(a, b - a);
      // Short capitals among signs are letters: "AT&T", "C++".
      if (run.size() <= 3 && isAllCaps(run)) {
        out.say(spellLetters(run), i);
      } else {
        sayLetterRun(t, i, run, out);
      }
    } else if (isDigit(s[a])) {
      b = a + numberPrefix(s.substr(a));
      if (b == a) b = a + 1;
      std::string digits = s.substr(a, b - a);
      if (numberWordsOf(digits).empty()) {  // separators out of place: the digits alone
        for (b = a; b < s.size() && isDigit(s[b]);) ++b;
        digits = s.substr(a, b - a);
      }
      out.say(digits.size() > 15 ? digitWords(digits, false) : numberWordsOf(digits), i);
    } else if (s[a] == '.' && a > 0 && a + 1 < s.size() &&
               (isLetter(s[a + 1]) || isDigit(s[a + 1])) &&
               (isLetter(s[a - 1]) || isDigit(s[a - 1]))) {
      out.say("dot", i);  // "file.txt", "v1.2.3"
      b = a + 1;
    } else {
      size_t n = 0;
      const std::string_view name = symbolName(std::string_view(s).substr(a), &n);
      if (n > 0 && s[a] != '.' && s[a] != ',' && s[a] != ':' && s[a] != ';' && s[a] != '!' &&
          s[a] != '?') {
        out.say(s[a] == '#' ? "hash" : name, i);
        b = a + n;
      } else {
        // A UTF-8 sign without a name is skipped whole, one byte at a time.
        b = a + (n > 0 ? n : 1);
      }
    }
    a = b;
  }
}

// The table. Each row's comment above its functions says why it stands where it does.
constexpr TokenKind Kinds[] = {
    // Each row: name, what the token must hold, match, expand; above it, why it stands here.
    // the user's own: untouched
    {"inline-phonemes", TokenShape::Any, matchInlinePhonemes, expandInlinePhonemes},
    // dots, digits, signs inside
    {"web-address", TokenShape::NonLetter, matchWebAddress, expandWebAddress},
    // before phones, ranges, fractions
    {"numeric-date", TokenShape::Digit, matchNumericDate, expandNumericDate},
    // before ratios and numbers
    {"clock-time", TokenShape::Digit, matchClockTime, expandClockTime},
    // a colon without minutes
    {"ratio", TokenShape::Digit, matchRatio, expandRatio},
    // the sign said after the sum
    {"money", TokenShape::Digit, matchMoney, expandMoney},
    // before ranges: 555-1234
    {"phone", TokenShape::Digit, matchPhone, expandPhone},
    // before plain numbers
    {"range", TokenShape::Digit, matchRange, expandRange},
    // before plain numbers
    {"percent", TokenShape::Digit, matchPercent, expandPercent},
    // its "s" is no unit
    {"decade", TokenShape::Digit, matchDecade, expandDecade},
    // before plain numbers
    {"measure", TokenShape::Digit, matchMeasure, expandMeasure},
    // 24/7 before fractions
    {"slash-compound", TokenShape::NonLetter, matchSlashCompound, expandSlashCompound},
    // a day number before a month
    {"day-month", TokenShape::Digit, matchDayMonth, expandDayMonth},
    // after dates (two slashes)
    {"fraction", TokenShape::Digit, matchFraction, expandFraction},
    // digits with an ending
    {"ordinal", TokenShape::Digit, matchOrdinal, expandOrdinal},
    // four digits, before numbers
    {"year", TokenShape::Digit, matchYear, expandYear},
    // what digits are left
    {"number", TokenShape::Digit, matchNumber, expandNumber},
    // hashes, before words
    {"code", TokenShape::Digit, matchCode, expandCode},
    // before abbreviations
    {"month-day", TokenShape::Any, matchMonthDay, expandMonthDay},
    // before capitals and Romans
    {"abbreviation", TokenShape::Any, matchAbbreviation, expandAbbreviation},
    // before capitals: VIII
    {"roman", TokenShape::Any, matchRoman, expandRoman},
    // signs alone, #5
    {"sign", TokenShape::NonLetter, matchSign, expandSign},
    // U.S., before words
    {"dotted-letters", TokenShape::NonLetter, matchDottedLetters, expandDottedLetters},
    // MP3, COVID-19
    {"mixed", TokenShape::Digit, matchMixed, expandMixed},
    // letters, hyphens, capitals
    {"words", TokenShape::Any, matchWords, expandWords},
    // last: every token matches
    {"anything", TokenShape::Any, matchAnything, expandAnything},
};

}  // namespace

std::span<const TokenKind> tokenKinds() {
  return Kinds;
}

const TokenKind* findTokenKind(std::string_view name) {
  for (const TokenKind& k : Kinds) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

}  // namespace lofivox
