// The token kinds and the context tests they share.
#include "normalizer/TokenKinds.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "normalizer/Abbreviations.h"
#include "normalizer/Arithmetic.h"
#include "normalizer/DatesTimes.h"
#include "normalizer/Identifiers.h"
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

// -- File paths -------------------------------------------------------------------------------
// After web addresses (whose paths they resemble), before fractions, dates and slash compounds:
// "/usr/bin", "~/.bashrc", "src/main.cpp".

size_t matchFilePath(const Tokens& t, size_t i) {
  return isFilePath(t[i].text) ? 1 : 0;
}
void expandFilePath(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(filePathWords(t[i].text, out.known()), i);
}

// -- Command-line flags -----------------------------------------------------------------------
// Before words and signs: "-v", "-xzf", "--dry-run", "--prefix=/usr/local".

void sayPlain(std::string_view s, const Tokens& t, size_t i, WordWriter& out);

size_t matchFlag(const Tokens& t, size_t i) {
  return isFlag(t[i].text, t[i].lineStart) ? 1 : 0;
}
void expandFlag(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  out.say(flagWords(s, out.known()), i);
  const size_t equals = s.find('=');
  if (equals == std::string::npos) return;
  out.say("equals", i);
  const std::string_view value = std::string_view(s).substr(equals + 1);
  if (isFilePath(value)) {
    out.say(filePathWords(value, out.known()), i);
  } else {
    sayPlain(value, t, i, out);
  }
}

// -- Versions and IP addresses ----------------------------------------------------------------
// Before phone numbers, dates and plain numbers: "1.2.3" has a point too many for a decimal.
// A version says "point" between its numbers, an address "dot" (as one reads it to be typed).

// "v1.2", "v2.0.1": the letter before a dotted version.
bool isVersionWithLetter(std::string_view s) {
  return s.size() > 3 && (s[0] == 'v' || s[0] == 'V') && isDigit(s[1]) &&
         !versionWords(s.substr(1), 2).empty();
}

// The digits of a date written with dots ("12.05.2024") are no version.
bool isDottedDate(std::string_view s) {
  const size_t a = s.find('.'), b = s.rfind('.');
  return a != std::string_view::npos && a != b && a <= 2 && b - a - 1 <= 2 && b + 5 == s.size();
}

bool isVersion(std::string_view s) {
  return isVersionWithLetter(s) || (!versionWords(s).empty() && !isDottedDate(s));
}

// Where a version's suffix starts: "1.2.3-beta", "2.0.0-rc1", "1.0+build5"; npos for none.
size_t versionSuffix(std::string_view s) {
  const size_t mark = s.find_first_of("-+");
  if (mark == std::string_view::npos || mark + 1 >= s.size() || !isLetter(s[mark + 1])) {
    return std::string_view::npos;
  }
  return isVersion(s.substr(0, mark)) ? mark : std::string_view::npos;
}

size_t matchVersion(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  return isIpAddress(s) || isVersion(s) || versionSuffix(s) != std::string::npos ? 1 : 0;
}
void expandVersion(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (isIpAddress(s)) return out.say(ipAddressWords(s), i);
  const size_t suffix = versionSuffix(s);
  const std::string_view number = std::string_view(s).substr(0, suffix);
  if (isVersionWithLetter(number)) {
    out.say("version " + versionWords(number.substr(1), 2), i);
  } else {
    out.say(versionWords(number), i);
  }
  if (suffix != std::string::npos) sayPlain(std::string_view(s).substr(suffix + 1), t, i, out);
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

// "25 sq ft", "3 sq. m", "2 cu in": the power written as a word of its own before the unit.
bool isAreaAt(const Tokens& t, size_t i) {
  const Token* power = after(t, i);
  const Token* unit = tokenAt(t, i + 2);
  return power != nullptr && unit != nullptr && power->pause == Pause::None &&
         !areaUnitWords(power->text, unit->text, false).empty();
}

// A measure before the noun it describes takes the singular: "a 10 km run", "a 6' fence".
bool describesNoun(const Tokens& t, size_t first, size_t last) {
  const Token* det = before(t, first);
  const Token* noun = after(t, last);
  if (det == nullptr || noun == nullptr) return false;
  const std::string article = lowercase(det->text);
  return (article == "a" || article == "an") && isWord(noun->text) && isLower(noun->text[0]);
}

size_t matchMeasure(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  const size_t n = numberPrefix(s);
  if (n == 0) return 0;
  if (n < s.size())
    return isQuantity(s.substr(0, n)) && !unitWords(s.substr(n), false).empty() ? 1 : 0;
  if (isQuantity(s) && isAreaAt(t, i)) return 3;
  const Token* next = after(t, i);
  if (next == nullptr && i + 1 < t.size() && t[i].period == false && t[i].pause == Pause::None)
    return 0;
  if (next == nullptr) return 0;
  return isQuantity(s) && !unitWords(next->text, false).empty() ? 2 : 0;
}
void expandMeasure(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  const std::string& s = t[i].text;
  const bool singular = describesNoun(t, i, i + count - 1);
  if (count == 1) {
    const size_t n = numberPrefix(s);
    const std::string number = s.substr(0, n);
    out.say(numberWordsOf(number) + " " + unitWords(s.substr(n), singular || isOne(number)), i);
    return;
  }
  out.say(numberWordsOf(s), i);
  if (count == 3) {
    const std::string area = areaUnitWords(t[i + 1].text, t[i + 2].text, singular || isOne(s));
    const size_t blank = area.find(' ');
    out.say(area.substr(0, blank), i + 1);
    out.ownPeriod(i + 1);
    out.say(area.substr(blank + 1), i + 2);
    if (t[i + 2].period) periodEndsSentenceIfCapitalFollows(t, i + 2, out);
    return;
  }
  out.say(unitWords(t[i + 1].text, singular || isOne(s)), i + 1);
  if (t[i + 1].period) periodEndsSentenceIfCapitalFollows(t, i + 1, out);
}

// -- Sizes written without blanks -------------------------------------------------------------
// Before measurements, which would read "2x" of "2x4" as a factor: "3x5", "1920x1080", "3*4".

size_t matchProduct(const Tokens& t, size_t i) {
  return productWords(t[i].text).empty() ? 0 : 1;
}
void expandProduct(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(productWords(t[i].text), i);
}

// -- Feet and inches --------------------------------------------------------------------------
// Before decades and numbers: the tokenizer keeps the marks of 6'2" that stand for feet and
// inches.

size_t matchFeetInches(const Tokens& t, size_t i) {
  return feetInchesWords(t[i].text).empty() ? 0 : 1;
}
void expandFeetInches(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(feetInchesWords(t[i].text, describesNoun(t, i, i)), i);
}

// -- Arithmetic -------------------------------------------------------------------------------
// Before dates, money, ranges and numbers, which would read its terms one by one: spaced
// operators between numbers, "10 - 3 = 7", "8 / 2", "5 > 3", "a 3 x 5 card", "x >= 10". The
// tokenizer keeps a dash written alone between numbers for this row; unspaced "10-3" stays a
// range and "8/2" a fraction.

// Whether a token is a number of some kind a sum is made of.
bool isNumericTerm(const Token& k) {
  const std::string& s = k.text;
  if (isNumber(s) && s != "+" && s != "-") return true;
  if (!moneyWords(s).empty() || !timeWords(s).empty()) return true;
  if (s.size() > 1 && s.back() == '%' && isNumber(s.substr(0, s.size() - 1))) return true;
  const size_t n = numberPrefix(s);
  return n > 0 && n < s.size() && s.substr(n) != "x" && !unitWords(s.substr(n), false).empty();
}

// A letter standing for a number ("x", "n"); not the pronoun I.
bool isVariable(const Token& k) {
  return k.text.size() == 1 && isLetter(k.text[0]) && k.text != "I";
}

// The tokens of the term at `i`: a number, possibly with a unit token after it ("20 ft"), or
// a variable; 0 when there is none.
size_t termLength(const Tokens& t, size_t i) {
  if (i >= t.size()) return 0;
  if (isVariable(t[i])) return 1;
  if (!isNumericTerm(t[i])) return 0;
  const Token* unit = after(t, i);
  if (isNumber(t[i].text) && unit != nullptr && unit->text != "x" &&
      !unitWords(unit->text, false).empty()) {
    return 2;
  }
  return 1;
}

// The shape of a sum from token `i`: its length in tokens (0 when it is none), the token
// index of each operator, and whether a range or sizes are meant.
struct Sum {
  size_t length = 0;
  std::vector<size_t> operators;
  bool range = false;       // one dash between a number and a larger one: "10 - 20"
  bool dimensions = false;  // no relation in it: "x" is "by"
};

// The most operators one sum takes: a longer chain is read as several, so that a text of
// "x + x + x ..." costs no more than its length.
constexpr size_t LongestSum = 32;

Sum sumAt(const Tokens& t, size_t i) {
  Sum sum;
  size_t end = i + termLength(t, i);
  if (end == i) return sum;
  bool numeric = isNumericTerm(t[i]), relation = false;
  std::vector<size_t> terms = {i};
  while (end < t.size() && sum.operators.size() < LongestSum) {
    const Token* op = after(t, end - 1);
    if (op == nullptr || !isOperator(op->text)) break;
    const size_t next = termLength(t, end + 1);
    if (next == 0 || after(t, end) == nullptr) break;
    // "x" between numbers only: "x = 5" is a variable.
    if (op->text == "x" && (!isNumericTerm(t[terms.back()]) || !isNumericTerm(t[end + 1]))) break;
    sum.operators.push_back(end);
    terms.push_back(end + 1);
    numeric = numeric || isNumericTerm(t[end + 1]);
    relation = relation || isRelation(op->text);
    end += 1 + next;
  }
  if (sum.operators.empty() || !numeric) return sum;
  sum.length = end - i;
  sum.dimensions = !relation;
  if (sum.operators.size() == 1 && t[sum.operators[0]].text == "-" && !isVariable(t[terms[0]]) &&
      !isVariable(t[terms[1]])) {
    const std::string& a = t[terms[0]].text;
    const std::string& b = t[terms[1]].text;
    double x = 0, y = 0;
    const bool times = !timeWords(a).empty() && !timeWords(b).empty();
    sum.range = times || (quantityValue(a, x) && quantityValue(b, y) && x <= y);
  }
  return sum;
}

size_t matchSum(const Tokens& t, size_t i) {
  return sumAt(t, i).length;
}
void sayTerm(const Tokens& t, size_t i, bool range, WordWriter& out) {
  const std::string& s = t[i].text;
  if (isVariable(t[i])) return out.say(spellLetters(s), i);
  if (range && !rangeEnd(s).empty()) return out.say(rangeEnd(s), i);
  if (!moneyWords(s).empty()) return out.say(moneyWords(s), i);
  if (!timeWords(s).empty()) return out.say(timeWords(s), i);
  if (s.back() == '%') return out.say(numberWordsOf(s.substr(0, s.size() - 1)) + " percent", i);
  const size_t n = numberPrefix(s);
  if (n < s.size()) {
    const std::string number = s.substr(0, n);
    return out.say(numberWordsOf(number) + " " + unitWords(s.substr(n), isOne(number)), i);
  }
  out.say(numberWordsOf(s), i);
}
void expandSum(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  const Sum sum = sumAt(t, i);
  size_t op = 0;
  for (size_t k = i; k < i + count;) {
    if (op < sum.operators.size() && k == sum.operators[op]) {
      out.say(operatorWords(t[k].text, sum.range, sum.dimensions), k);
      ++op;
      ++k;
      continue;
    }
    sayTerm(t, k, sum.range, out);
    const size_t next = k + 1;
    const bool unit = next < i + count && (op >= sum.operators.size() || next != sum.operators[op]);
    if (unit) {
      out.say(unitWords(t[next].text, isOne(t[k].text)), next);
      k += 2;
    } else {
      k += 1;
    }
  }
}

// Operators the tokenizer kept for sums, where no sum stands: a dash is the pause it was, the
// signs between words ("File > Save") say nothing, the signs of code their words.
size_t matchLoneOperator(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  return s == "-" || s == "<" || s == ">" || s == "<=" || s == ">=" || s == "!=" || s == "==" ? 1
                                                                                              : 0;
}
void expandLoneOperator(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (s == "-") {
    // A dash kept between numbers that make no sum pauses as a dash does; a quoted one ("-"
    // stands for standard input) is silent as before.
    if (i > 0 && (isDigit(t[i - 1].text.back()) || isDigit(t[i - 1].text[0]))) {
      out.pause(Pause::Comma);
    }
    return;
  }
  if (s.size() < 2) return;
  // Without a sum there is no subject for "is": "dpkg (>= 1.16)" "greater than or equal to".
  std::string_view words = operatorWords(s, false, false);
  if (words.substr(0, 3) == "is ") words.remove_prefix(3);
  out.say(words, i);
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

// -- Ranges of days and months ----------------------------------------------------------------
// Before weekdays, abbreviations and words: "Mon-Fri", "Tue - Thu", "Jan-Mar", "Mon to Fri".

// The weekday or month named by a word of a range ("Mon", "Mon.", "Friday", "Jan"), as said.
std::string_view rangeDayName(std::string_view w) {
  if (!w.empty() && w.back() == '.') w.remove_suffix(1);
  if (const unsigned d = weekdayNumber(w)) return weekdayName(d);
  return monthName(monthNumber(w));
}

// The words that join two days of a range or a list: "Mon-Fri", "Sat & Sun".
bool isRangeWord(std::string_view w) {
  return w == "-" || w == "to" || w == "through" || w == "thru" || w == "&" || w == "and" ||
         w == "or";
}

// The two ends of a range written in one token: "Mon-Fri".
bool splitDayRange(std::string_view s, std::string_view& a, std::string_view& b) {
  const size_t dash = s.find('-');
  if (dash == std::string_view::npos || s.find('-', dash + 1) != std::string_view::npos) {
    return false;
  }
  a = s.substr(0, dash);
  b = s.substr(dash + 1);
  std::string_view x = a;
  if (!x.empty() && x.back() == '.') x.remove_suffix(1);
  const bool days = weekdayNumber(x) != 0 && weekdayNumber(b) != 0;
  const bool months = monthNumber(x) != 0 && monthNumber(b) != 0;
  return days || months;
}

size_t matchDayRange(const Tokens& t, size_t i) {
  std::string_view a, b;
  if (splitDayRange(t[i].text, a, b)) return 1;
  const Token* word = after(t, i);
  const Token* end = after(t, i + 1);
  if (word == nullptr || end == nullptr || !isRangeWord(word->text)) return 0;
  const std::string& x = t[i].text;
  const bool days = weekdayNumber(x) != 0 && weekdayNumber(end->text) != 0;
  const bool months = monthNumber(x) != 0 && monthNumber(end->text) != 0;
  // Full names need no help unless a dash stands between them.
  const bool abbreviated = x != rangeDayName(x) || end->text != rangeDayName(end->text);
  return (days || months) && (abbreviated || word->text == "-") ? 3 : 0;
}
void expandDayRange(const Tokens& t, size_t i, size_t count, WordWriter& out) {
  if (count == 1) {
    std::string_view a, b;
    splitDayRange(t[i].text, a, b);
    out.say(std::string(rangeDayName(a)) + " to " + std::string(rangeDayName(b)), i);
  } else {
    out.say(rangeDayName(t[i].text), i);
    const std::string& word = t[i + 1].text;
    out.say(word == "-" ? "to" : word == "thru" ? "through" : word == "&" ? "and" : word, i + 1);
    out.say(rangeDayName(t[i + 2].text), i + 2);
  }
  const size_t last = i + count - 1;
  if (t[last].period) periodEndsSentenceIfCapitalFollows(t, last, out);
}

// -- Weekdays ---------------------------------------------------------------------------------
// Abbreviated, with their period or before a comma: "Mon.", "Tue, Mar 3"; "Sat" and "Sun" only
// before a date ("Sun, Mar 3", "Sat. 5 June"), as they are words as often.

// Whether a date starts at token `j`: a month ("Mar 3"), a day before a month ("5 June") or
// a date in digits.
bool startsDate(const Tokens& t, size_t j) {
  const Token* k = tokenAt(t, j);
  if (k == nullptr) return false;
  const Token* month = after(t, j);
  unsigned y, m, d;
  return monthNumber(k->text) != 0 ||
         (!dayWords(k->text).empty() && month != nullptr && monthNumber(month->text) != 0) ||
         parseIsoDate(k->text, y, m, d) || parseSlashDate(k->text, y, m, d);
}

// The next of a list of abbreviated weekdays with commas between them: "Fri" of "Mon, Wed,
// Fri". Sat and Sun make a list only after another weekday ("Fri, Sat, Sun").
bool followsListedWeekday(const Tokens& t, size_t i) {
  for (size_t k = i; k > 0 && i - k < 7; --k) {  // a week at most
    const Token& p = t[k - 1];
    bool alsoWord = false;
    const unsigned day = weekdayNumber(p.text, &alsoWord);
    if (day == 0 || p.text == weekdayName(day) || p.pause != Pause::Comma || p.period) {
      return false;
    }
    if (!alsoWord) return true;
  }
  return false;
}

size_t matchWeekday(const Tokens& t, size_t i) {
  const Token& k = t[i];
  bool alsoWord = false;
  const unsigned day = weekdayNumber(k.text, &alsoWord);
  if (day == 0 || k.text == weekdayName(day)) return 0;
  if (followsListedWeekday(t, i)) return 1;
  if (!k.period && k.pause != Pause::Comma) return 0;
  return !alsoWord || (k.pause <= Pause::Comma && startsDate(t, i + 1)) ? 1 : 0;
}
void expandWeekday(const Tokens& t, size_t i, size_t, WordWriter& out) {
  out.say(weekdayName(weekdayNumber(t[i].text)), i);
  if (startsDate(t, i + 1)) {
    out.ownPeriod(i);  // "Sun. Mar. 3" is one date
  } else {
    periodEndsSentenceIfCapitalFollows(t, i, out);
  }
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
    // "Mr. and Mrs. Brown": a title joined by "and", "&" or "or" to another.
    const Token* other = after(t, i + 1);
    if (joinedNext && other != nullptr &&
        (next->text == "and" || next->text == "&" || next->text == "or") &&
        findAbbreviation(other->text, U::Title) != nullptr) {
      return a;
    }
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

// A tilde before a number, or alone before one, is "about": "~50", "~ 3 hours".
bool isAbout(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (s[0] != '~' || (s.size() > 1 && !isNumber(s.substr(1)))) return false;
  const Token* next = after(t, i);
  return s.size() > 1 || (next != nullptr && isDigit(next->text[0]));
}

size_t matchSign(const Tokens& t, size_t i) {
  const std::string& s = t[i].text;
  if (isSigns(s) || isAbout(t, i)) return 1;
  if (s[0] == '#' && s.size() > 1 && isNumber(s.substr(1))) return 1;
  return 0;
}
void expandSign(const Tokens& t, size_t i, size_t, WordWriter& out) {
  const std::string& s = t[i].text;
  if (isAbout(t, i)) {
    out.say(s.size() > 1 ? "about " + numberWordsOf(s.substr(1)) : "about", i);
    return;
  }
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
      out.say(run.size() <= 3 && !isLower(run[0]) ? spellLetters(run) : identifierWords(run), i);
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
  out.say(identifierWords(run, afterDeterminer(t, i), out.known()), i);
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

// Any text of the token `i` (the token itself, or what follows a flag's '='), run by run.
void sayPlain(std::string_view s, const Tokens& t, size_t i, WordWriter& out) {
  auto identifierSign = [&](size_t at) {  // "snake_case": the underscore joins two names
    return at > 0 && at + 1 < s.size() && s[at] == '_' &&
           (isLetter(s[at - 1]) || isDigit(s[at - 1])) &&
           (isLetter(s[at + 1]) || isDigit(s[at + 1]));
  };
  size_t a = 0;
  while (a < s.size()) {
    size_t b = a;
    if (isLetter(s[a])) {
      while (b < s.size() &&
             (isLetter(s[b]) || (s[b] == '\'' && b + 1 < s.size() && isLetter(s[b + 1]))))
        ++b;
      const std::string_view run = s.substr(a, b - a);
      const bool inName = (a > 0 && s[a - 1] == '_') || (b < s.size() && s[b] == '_');
      if (run.size() == 1 && isUpper(run[0]) && b + 1 == s.size() && s[b] == '#') {
        out.say(spellLetters(run) + " sharp", i);  // "C#", "F#"
        b += 1;
      } else if (run.size() <= 3 && isAllCaps(run) && !inName) {
        out.say(spellLetters(run), i);  // short capitals among signs are letters: "AT&T", "C++"
      } else {
        sayLetterRun(t, i, run, out);
      }
    } else if (isDigit(s[a])) {
      b = a + numberPrefix(s.substr(a));
      if (b == a) b = a + 1;
      std::string digits(s.substr(a, b - a));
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
    } else if (identifierSign(a)) {
      b = a + 1;
    } else {
      size_t n = 0;
      const std::string_view name = symbolName(s.substr(a), &n);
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

void expandAnything(const Tokens& t, size_t i, size_t, WordWriter& out) {
  sayPlain(t[i].text, t, i, out);
}

// The table. Each row's comment above its functions says why it stands where it does.
constexpr TokenKind Kinds[] = {
    // Each row: name, what the token must hold, match, expand; above it, why it stands here.
    // the user's own: untouched
    {"inline-phonemes", TokenShape::Any, matchInlinePhonemes, expandInlinePhonemes},
    // dots, digits, signs inside
    {"web-address", TokenShape::NonLetter, matchWebAddress, expandWebAddress},
    // after addresses; before fractions, slashes
    {"file-path", TokenShape::NonLetter, matchFilePath, expandFilePath},
    // -v, --dry-run: before words
    {"flag", TokenShape::Any, matchFlag, expandFlag},
    // 1.2.3, 10.0.0.1: before numbers
    {"version", TokenShape::Digit, matchVersion, expandVersion},
    // 10 - 3 = 7: before its terms
    {"sum", TokenShape::Any, matchSum, expandSum},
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
    // 3x5: before factors (2x)
    {"product", TokenShape::Digit, matchProduct, expandProduct},
    // 6'2": before decades
    {"feet-inches", TokenShape::Digit, matchFeetInches, expandFeetInches},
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
    // Mon-Fri: before weekdays
    {"day-range", TokenShape::Any, matchDayRange, expandDayRange},
    // before abbreviations
    {"month-day", TokenShape::Any, matchMonthDay, expandMonthDay},
    // Mon., Sun, Mar 3
    {"weekday", TokenShape::Any, matchWeekday, expandWeekday},
    // before capitals and Romans
    {"abbreviation", TokenShape::Any, matchAbbreviation, expandAbbreviation},
    // before capitals: VIII
    {"roman", TokenShape::Any, matchRoman, expandRoman},
    // kept for sums, none here
    {"lone-operator", TokenShape::Any, matchLoneOperator, expandLoneOperator},
    // signs alone, #5, ~50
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
