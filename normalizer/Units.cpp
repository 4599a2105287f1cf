// The unit table, the SI prefixes and the base units they go before.
#include "normalizer/Units.h"

#include <cstdint>
#include <iterator>

#include "normalizer/Numbers.h"

namespace lofivox {

namespace {

// Where a unit is read.
enum class UnitUse : uint8_t {
  Any,                // after a number
  Length,             // after a number, and squared or cubed ("sq ft", "m²")
  SquaredLengthOnly,  // a length only squared or cubed: "in" alone is a word ("sq in", "in²")
};

struct UnitRow {
  std::string_view written;  // as usually written; matched without regard to case ...
  bool exactCase;            // ... unless the other case is another unit or a word
  UnitUse use;
  std::string_view singular;  // said after "one"
  std::string_view plural;    // said after any other quantity
};

using U = UnitUse;

// One row per unit; ambiguous short forms ("am", "A") are left out on purpose, and "in" is
// one only squared.
// clang-format off
constexpr UnitRow Units[] = {
  // written, exactCase, use, singular, plural
  // length
  {"mm", false, U::Length, "millimeter", "millimeters"},
  {"cm", false, U::Length, "centimeter", "centimeters"},
  {"m", true, U::Length, "meter", "meters"},
  {"km", false, U::Length, "kilometer", "kilometers"},
  {"ft", false, U::Length, "foot", "feet"},
  {"yd", false, U::Length, "yard", "yards"},
  {"yds", false, U::Length, "yard", "yards"},
  {"mi", false, U::Length, "mile", "miles"},
  {"in", false, U::SquaredLengthOnly, "inch", "inches"},
  // speed and economy
  {"mph", false, U::Any, "mile per hour", "miles per hour"},
  {"km/h", false, U::Any, "kilometer per hour", "kilometers per hour"},
  {"kph", false, U::Any, "kilometer per hour", "kilometers per hour"},
  {"mpg", false, U::Any, "mile per gallon", "miles per gallon"},
  // mass
  {"mg", false, U::Any, "milligram", "milligrams"},
  {"g", true, U::Any, "gram", "grams"},
  {"kg", false, U::Any, "kilogram", "kilograms"},
  {"lb", false, U::Any, "pound", "pounds"},
  {"lbs", false, U::Any, "pound", "pounds"},
  {"oz", false, U::Any, "ounce", "ounces"},
  // volume
  {"ml", false, U::Any, "milliliter", "milliliters"},
  {"l", false, U::Any, "liter", "liters"},
  {"gal", false, U::Any, "gallon", "gallons"},
  {"tsp", false, U::Any, "teaspoon", "teaspoons"},
  {"tbsp", false, U::Any, "tablespoon", "tablespoons"},
  // temperature
  {"\xC2\xB0" "F", false, U::Any, "degree Fahrenheit", "degrees Fahrenheit"},
  {"\xC2\xB0" "C", false, U::Any, "degree Celsius", "degrees Celsius"},
  {"\xC2\xB0", false, U::Any, "degree", "degrees"},
  // data
  {"B", true, U::Any, "byte", "bytes"},
  {"KB", false, U::Any, "kilobyte", "kilobytes"},
  {"MB", false, U::Any, "megabyte", "megabytes"},
  {"GB", false, U::Any, "gigabyte", "gigabytes"},
  {"TB", false, U::Any, "terabyte", "terabytes"},
  {"KiB", false, U::Any, "kibibyte", "kibibytes"},
  {"MiB", false, U::Any, "mebibyte", "mebibytes"},
  {"GiB", false, U::Any, "gibibyte", "gibibytes"},
  {"kbps", false, U::Any, "kilobit per second", "kilobits per second"},
  {"Mbps", false, U::Any, "megabit per second", "megabits per second"},
  {"Gbps", false, U::Any, "gigabit per second", "gigabits per second"},
  // frequency
  {"Hz", false, U::Any, "hertz", "hertz"},
  {"kHz", false, U::Any, "kilohertz", "kilohertz"},
  {"MHz", false, U::Any, "megahertz", "megahertz"},
  {"GHz", false, U::Any, "gigahertz", "gigahertz"},
  // electricity and power
  {"W", true, U::Any, "watt", "watts"},
  {"kW", false, U::Any, "kilowatt", "kilowatts"},
  {"kWh", false, U::Any, "kilowatt hour", "kilowatt hours"},
  {"MW", true, U::Any, "megawatt", "megawatts"},
  {"V", true, U::Any, "volt", "volts"},
  {"mV", true, U::Any, "millivolt", "millivolts"},
  {"mA", true, U::Any, "milliamp", "milliamps"},
  {"mAh", false, U::Any, "milliamp hour", "milliamp hours"},
  // time
  {"ms", true, U::Any, "millisecond", "milliseconds"},
  {"s", true, U::Any, "second", "seconds"},
  {"sec", false, U::Any, "second", "seconds"},
  {"secs", false, U::Any, "second", "seconds"},
  {"min", false, U::Any, "minute", "minutes"},
  {"mins", false, U::Any, "minute", "minutes"},
  {"h", true, U::Any, "hour", "hours"},
  {"hr", false, U::Any, "hour", "hours"},
  {"hrs", false, U::Any, "hour", "hours"},
  // other
  {"dB", false, U::Any, "decibel", "decibels"},
  {"psi", false, U::Any, "P S I", "P S I"},
  {"kcal", false, U::Any, "kilocalorie", "kilocalories"},
  {"px", false, U::Any, "pixel", "pixels"},
  {"fps", false, U::Any, "frame per second", "frames per second"},
  {"rpm", false, U::Any, "R P M", "R P M"},
  {"ppm", false, U::Any, "part per million", "parts per million"},
  {"hp", false, U::Any, "horsepower", "horsepower"},
  {"yr", false, U::Any, "year", "years"},
  {"yrs", false, U::Any, "year", "years"},
  {"x", true, U::Any, "times", "times"},  // a factor: "2x", "1.5 x"
  {"mol", true, U::Any, "mole", "moles"},
  {"sqft", false, U::Any, "square foot", "square feet"},
  // pressure
  {"hPa", true, U::Any, "hectopascal", "hectopascals"},
  {"mmHg", false, U::Any, "millimeter of mercury", "millimeters of mercury"},
  // energy of particles: the prefix a word of its own
  {"eV", true, U::Any, "electron volt", "electron volts"},
  {"keV", true, U::Any, "kilo electron volt", "kilo electron volts"},
  {"MeV", true, U::Any, "mega electron volt", "mega electron volts"},
  {"GeV", true, U::Any, "giga electron volt", "giga electron volts"},
  // the rest of the metric units come from a prefix and a base unit (PrefixedBases below);
  // these are written otherwise, or alone
  {"mcg", false, U::Any, "microgram", "micrograms"},
  {"dL", false, U::Any, "deciliter", "deciliters"},
  {"\xCE\xA9", true, U::Any, "ohm", "ohms"},  // Ω
};

// A prefix before a base unit, matched as written: "m" is milli, "M" mega.
struct PrefixRow {
  std::string_view written;  // UTF-8
  std::string_view said;     // glued to the base unit's word: "micro" + "meter"
};

// The SI prefixes; "u" stands for µ where only ASCII could be written ("10 uF").
constexpr PrefixRow Prefixes[] = {
  {"p", "pico"},           // 10^-12
  {"n", "nano"},           // 10^-9
  {"\xC2\xB5", "micro"},   // 10^-6, µ (the Greek letter mu is folded to it)
  {"u", "micro"},          // ...
  {"m", "milli"},          // 10^-3
  {"k", "kilo"},           // 10^3
  {"M", "mega"},           // 10^6
  {"G", "giga"},           // 10^9
  {"T", "tera"},           // 10^12
  {"P", "peta"},           // 10^15
};
// The binary prefixes, before bytes and bits only.
constexpr PrefixRow BinaryPrefixes[] = {
  {"Ki", "kibi"},          // 2^10
  {"Mi", "mebi"},          // 2^20
  {"Gi", "gibi"},          // 2^30
  {"Ti", "tebi"},          // 2^40
  {"Pi", "pebi"},          // 2^50
};

// The base units a prefix goes before, matched as written.
struct BaseRow {
  std::string_view written;
  std::string_view singular, plural;
  bool binary;  // takes a binary prefix too
};
constexpr BaseRow PrefixedBases[] = {
  {"m", "meter", "meters", false},
  {"g", "gram", "grams", false},
  {"s", "second", "seconds", false},
  {"Hz", "hertz", "hertz", false},
  {"B", "byte", "bytes", true},
  {"b", "bit", "bits", true},
  {"bit", "bit", "bits", true},
  {"W", "watt", "watts", false},
  {"Wh", "watt hour", "watt hours", false},
  {"V", "volt", "volts", false},
  {"A", "amp", "amps", false},
  {"Ah", "amp hour", "amp hours", false},
  {"J", "joule", "joules", false},
  {"N", "newton", "newtons", false},
  {"Pa", "pascal", "pascals", false},
  {"L", "liter", "liters", false},
  {"l", "liter", "liters", false},
  {"F", "farad", "farads", false},
  {"bps", "bit per second", "bits per second", false},
  {"\xCE\xA9", "ohm", "ohms", false},  // Ω: "kilohm", the prefix's last vowel dropped
};

// A square or a cube written after a unit: "m²", "m^2", "cm3".
struct PowerRow {
  std::string_view written;
  std::string_view before;  // before the unit: "square meters"
  std::string_view after;   // after it, in the second part of a quotient: "per second squared"
  bool lengthsOnly;         // a bare digit is a power only after a unit of length
};
constexpr PowerRow Powers[] = {
  {"\xC2\xB2", "square", "squared", false},  // ²
  {"\xC2\xB3", "cubic", "cubed", false},     // ³
  {"^2", "square", "squared", false},
  {"^3", "cubic", "cubed", false},
  {"2", "square", "squared", true},
  {"3", "cubic", "cubed", true},
};
// clang-format on

bool equalFolded(std::string_view a, std::string_view b) {
  // Equal sizes keep b[i] in range below and stop a short unit from matching the start of a longer
  // one, such as "m" against "mm".
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII capitals move, by 32: 'K' (75) becomes 'k' (107). The two UTF-8 bytes of the
    // degree sign lie outside A to Z and must match exactly, while the letter after them still
    // folds.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// The row of `text`; a row of `SquaredLengthOnly` only when `squared`.
const UnitRow* findRow(std::string_view text, bool squared) {
  for (const UnitRow& row : Units) {
    if (row.use == U::SquaredLengthOnly && !squared) continue;
    if (row.exactCase ? text == row.written : equalFolded(text, row.written)) return &row;
  }
  return nullptr;
}

// A unit of length squared or cubed: its row, or null.
const UnitRow* findLength(std::string_view text) {
  const UnitRow* row = findRow(text, true);
  return row != nullptr && row->use != U::Any ? row : nullptr;
}

// A prefix and a base unit: "µm" micrometer, "GHz" gigahertz, "MiB" mebibyte.
std::string prefixedUnitWords(std::string_view text, bool singular) {
  for (const BaseRow& base : PrefixedBases) {
    if (text.size() <= base.written.size() ||
        text.substr(text.size() - base.written.size()) != base.written) {
      continue;
    }
    const std::string_view prefix = text.substr(0, text.size() - base.written.size());
    const std::string_view said = singular ? base.singular : base.plural;
    for (const PrefixRow& p : Prefixes) {
      if (p.written != prefix) continue;
      std::string words(p.said);
      if (said[0] == 'o' && (words.back() == 'o' || words.back() == 'a')) words.pop_back();
      return words + std::string(said);
    }
    if (!base.binary) continue;
    for (const PrefixRow& p : BinaryPrefixes) {
      if (p.written == prefix) return std::string(p.said) + std::string(said);
    }
  }
  return "";
}

// A unit alone, without a power or a quotient.
std::string simpleUnitWords(std::string_view text, bool singular) {
  if (const UnitRow* row = findRow(text, false)) {
    return std::string(singular ? row->singular : row->plural);
  }
  return prefixedUnitWords(text, singular);
}

// A unit with a power after it: "square meters"; `after` says "second squared" instead.
std::string poweredUnitWords(std::string_view text, bool singular, bool after) {
  for (const PowerRow& power : Powers) {
    if (text.size() <= power.written.size() ||
        text.substr(text.size() - power.written.size()) != power.written) {
      continue;
    }
    const std::string_view unit = text.substr(0, text.size() - power.written.size());
    const UnitRow* length = findLength(unit);
    if (power.lengthsOnly && (length == nullptr || length->use != U::Length)) continue;
    const std::string words = length != nullptr
                                  ? std::string(singular ? length->singular : length->plural)
                                  : simpleUnitWords(unit, singular);
    if (words.empty()) continue;
    return after ? words + " " + std::string(power.after) : std::string(power.before) + " " + words;
  }
  return "";
}

std::string unitAloneWords(std::string_view text, bool singular, bool after) {
  const std::string simple = simpleUnitWords(text, singular);
  return simple.empty() ? poweredUnitWords(text, singular, after) : simple;
}

}  // namespace

std::string unitWords(std::string_view text, bool singular) {
  const std::string whole = unitAloneWords(text, singular, false);
  if (!whole.empty()) return whole;
  // A quotient: "m/s" meters per second, "mg/dL", "MB/s".
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos || slash == 0) return "";
  const std::string top = unitAloneWords(text.substr(0, slash), singular, false);
  const std::string bottom = unitAloneWords(text.substr(slash + 1), true, true);
  if (top.empty() || bottom.empty() || top == "times") return "";
  return top + " per " + bottom;
}

std::string areaUnitWords(std::string_view power, std::string_view unit, bool singular) {
  const std::string_view before = power == "sq" ? "square" : power == "cu" ? "cubic" : "";
  const UnitRow* length = findLength(unit);
  if (before.empty() || length == nullptr) return "";
  return std::string(before) + " " + std::string(singular ? length->singular : length->plural);
}

std::string feetInchesWords(std::string_view text, bool singular) {
  // Feet before an apostrophe, inches before a double quote; either may be left out.
  const size_t foot = text.find('\'');
  std::string_view feet, inches;
  if (foot != std::string_view::npos) {
    feet = text.substr(0, foot);
    inches = text.substr(foot + 1);
    if (!inches.empty() && inches.back() == '"') inches.remove_suffix(1);
  } else if (!text.empty() && text.back() == '"') {
    inches = text.substr(0, text.size() - 1);
    if (inches.empty()) return "";
  } else {
    return "";
  }
  if (inches.find_first_of("'\"") != std::string_view::npos) return "";
  auto quantity = [](std::string_view n) {
    return !n.empty() && n[0] >= '0' && n[0] <= '9' && !decimalWords(n).empty();
  };
  if ((!feet.empty() && !quantity(feet)) || (!inches.empty() && !quantity(inches))) return "";
  if (feet.empty() && foot != std::string_view::npos) return "";
  std::string out;
  if (!feet.empty()) out = decimalWords(feet) + (singular || feet == "1" ? " foot" : " feet");
  if (!inches.empty()) {
    if (!out.empty()) out += ' ';
    out += decimalWords(inches) + (singular || inches == "1" ? " inch" : " inches");
  }
  return out;
}

}  // namespace lofivox
