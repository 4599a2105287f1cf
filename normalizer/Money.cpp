// The currencies and their sums.
#include "normalizer/Money.h"

#include <iterator>

#include "normalizer/Letters.h"
#include "normalizer/Numbers.h"

namespace lofivox {

namespace {

// Turns a sum with its currency sign into words, with one table row per currency supplying the
// sign to match and the unit names. moneyWords finds the row, strips a scale suffix, checks the
// digits and then takes one of three paths: scaled sum, plain decimal, or units and hundredths. A
// text without a leading sign gets one more chance as a sum in cents. An empty result means the
// text was not read as a sum.
struct Currency {
  std::string_view sign;                 // UTF-8
  std::string_view one, many;            // the unit
  std::string_view smallOne, smallMany;  // its hundredth
};

// clang-format off
constexpr Currency Currencies[] = {
  {"$", "dollar", "dollars", "cent", "cents"},                   // dollar sign
  {"\xC2\xA3", "pound", "pounds", "penny", "pence"},             // £
  {"\xE2\x82\xAC", "euro", "euros", "cent", "cents"},            // €
  {"\xC2\xA5", "yen", "yen", "sen", "sen"},                      // ¥
  {"\xE2\x82\xB9", "rupee", "rupees", "paisa", "paise"},         // ₹
};

// Scale letters written straight after a sum: "$5M", "$2bn", "$3k".
struct ScaleSuffix {
  std::string_view written;
  std::string_view word;
};
constexpr ScaleSuffix ScaleSuffixes[] = {
  {"k", "thousand"}, {"K", "thousand"}, {"M", "million"}, {"m", "million"},
  {"bn", "billion"}, {"B", "billion"},
};
// clang-format on

const Currency* currencyAt(std::string_view text) {
  for (const Currency& c : Currencies) {
    // substr clamps to the text's end, so a text shorter than the sign just fails to match.
    if (text.substr(0, c.sign.size()) == c.sign) return &c;
  }
  return nullptr;
}

void append(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

std::string withoutCommas(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c != ',') out += c;
  }
  return out;
}

}  // namespace

bool startsWithCurrency(std::string_view text) {
  const Currency* c = currencyAt(text);
  return c != nullptr && text.size() > c->sign.size() && isDigit(text[c->sign.size()]);
}

bool isScaleWord(std::string_view word) {
  return word == "thousand" || word == "million" || word == "billion" || word == "trillion";
}

std::string moneyWords(std::string_view text, std::string_view scale) {
  const Currency* currency = currencyAt(text);
  if (currency == nullptr) {
    // A sum in cents: "5¢".
    constexpr std::string_view CentSign = "\xC2\xA2";
    if (text.size() > CentSign.size() && text.substr(text.size() - CentSign.size()) == CentSign) {
      const std::string_view digits = text.substr(0, text.size() - CentSign.size());
      // Plain digits only: "1,000¢" and "1.5¢" give "".
      if (!isDigits(digits)) return "";
      std::string out = numberWords(digits);
      append(out, digits == "1" ? "cent" : "cents");
      return out;
    }
    return "";
  }
  std::string_view amount = text.substr(currency->sign.size());
  std::string suffixScale;
  for (const ScaleSuffix& s : ScaleSuffixes) {
    // The strict comparison leaves at least one character of amount in front of the suffix.
    if (amount.size() > s.written.size() &&
        amount.substr(amount.size() - s.written.size()) == s.written) {
      suffixScale = s.word;
      amount.remove_suffix(s.written.size());
      break;
    }
  }
  // A suffix wins over the caller's word. From here `scale` views suffixScale, which must
  // therefore live until the return.
  if (!suffixScale.empty()) scale = suffixScale;
  const size_t point = amount.find('.');
  const std::string_view whole = amount.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
  if (whole.empty() || !isGroupedNumber(whole)) return "";
  // A point needs digits behind it: "$5." gives "".
  if (point != std::string_view::npos && !isDigits(fraction)) return "";
  std::string out;
  if (!scale.empty()) {
    // "$1.2 million": the number as written, then the scale and the currency.
    out = decimalWords(withoutCommas(amount));
    append(out, scale);
    // Plural even for one: "$1 million" is "one million dollars".
    append(out, currency->many);
    return out;
  }
  const std::string digits = withoutCommas(whole);
  const bool cents = fraction.size() == 2;
  // Two decimals are hundredths, other counts are read out: "$1.5" is "one point five dollars",
  // "$1.50" "one dollar and fifty cents".
  if (point != std::string_view::npos && !cents) {
    out = decimalWords(digits + "." + std::string(fraction));
    append(out, currency->many);
    return out;
  }
  const bool noUnits = digits.find_first_not_of('0') == std::string::npos;
  // True for "1" and "001", whose first nonzero digit is also the last; "10" and "21" fail.
  const bool oneUnit = digits.find_first_not_of('0') == digits.size() - 1 && digits.back() == '1';
  const unsigned hundredths =
      cents ? static_cast<unsigned>((fraction[0] - '0') * 10 + (fraction[1] - '0')) : 0;
  // "$0.50" skips the units and says "fifty cents"; "$0.00" keeps them, or nothing would be said.
  if (!noUnits || hundredths == 0) {
    out = numberWords(digits);
    append(out, oneUnit ? currency->one : currency->many);
  }
  if (hundredths > 0) {
    if (!out.empty()) append(out, "and");
    append(out, cardinalWords(hundredths));
    append(out, hundredths == 1 ? currency->smallOne : currency->smallMany);
  }
  return out;
}

}  // namespace lofivox
