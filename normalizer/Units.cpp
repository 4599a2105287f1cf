// The unit table.
#include "normalizer/Units.h"

#include <iterator>

namespace lofivox {

namespace {

struct UnitRow {
  std::string_view written;   // as usually written; matched without regard to case ...
  bool exactCase;             // ... unless the other case is another unit or a word
  std::string_view singular;  // said after "one"
  std::string_view plural;    // said after any other quantity
};

// One row per unit; ambiguous short forms ("in", "am", "A") are left out on purpose.
// clang-format off
constexpr UnitRow Units[] = {
  // length
  {"mm", false, "millimeter", "millimeters"},
  {"cm", false, "centimeter", "centimeters"},
  {"m", true, "meter", "meters"},
  {"km", false, "kilometer", "kilometers"},
  {"ft", false, "foot", "feet"},
  {"yd", false, "yard", "yards"},
  {"yds", false, "yard", "yards"},
  {"mi", false, "mile", "miles"},
  // speed and economy
  {"mph", false, "mile per hour", "miles per hour"},
  {"km/h", false, "kilometer per hour", "kilometers per hour"},
  {"kph", false, "kilometer per hour", "kilometers per hour"},
  {"mpg", false, "mile per gallon", "miles per gallon"},
  // mass
  {"mg", false, "milligram", "milligrams"},
  {"g", true, "gram", "grams"},
  {"kg", false, "kilogram", "kilograms"},
  {"lb", false, "pound", "pounds"},
  {"lbs", false, "pound", "pounds"},
  {"oz", false, "ounce", "ounces"},
  // volume
  {"ml", false, "milliliter", "milliliters"},
  {"l", false, "liter", "liters"},
  {"gal", false, "gallon", "gallons"},
  {"tsp", false, "teaspoon", "teaspoons"},
  {"tbsp", false, "tablespoon", "tablespoons"},
  // temperature
  {"\xC2\xB0" "F", false, "degree Fahrenheit", "degrees Fahrenheit"},
  {"\xC2\xB0" "C", false, "degree Celsius", "degrees Celsius"},
  {"\xC2\xB0", false, "degree", "degrees"},
  // data
  {"B", true, "byte", "bytes"},
  {"KB", false, "kilobyte", "kilobytes"},
  {"MB", false, "megabyte", "megabytes"},
  {"GB", false, "gigabyte", "gigabytes"},
  {"TB", false, "terabyte", "terabytes"},
  {"KiB", false, "kibibyte", "kibibytes"},
  {"MiB", false, "mebibyte", "mebibytes"},
  {"GiB", false, "gibibyte", "gibibytes"},
  {"kbps", false, "kilobit per second", "kilobits per second"},
  {"Mbps", false, "megabit per second", "megabits per second"},
  {"Gbps", false, "gigabit per second", "gigabits per second"},
  // frequency
  {"Hz", false, "hertz", "hertz"},
  {"kHz", false, "kilohertz", "kilohertz"},
  {"MHz", false, "megahertz", "megahertz"},
  {"GHz", false, "gigahertz", "gigahertz"},
  // electricity and power
  {"W", true, "watt", "watts"},
  {"kW", false, "kilowatt", "kilowatts"},
  {"kWh", false, "kilowatt hour", "kilowatt hours"},
  {"MW", true, "megawatt", "megawatts"},
  {"V", true, "volt", "volts"},
  {"mV", true, "millivolt", "millivolts"},
  {"mA", true, "milliamp", "milliamps"},
  {"mAh", false, "milliamp hour", "milliamp hours"},
  // time
  {"ms", true, "millisecond", "milliseconds"},
  {"s", true, "second", "seconds"},
  {"sec", false, "second", "seconds"},
  {"secs", false, "second", "seconds"},
  {"min", false, "minute", "minutes"},
  {"mins", false, "minute", "minutes"},
  {"h", true, "hour", "hours"},
  {"hr", false, "hour", "hours"},
  {"hrs", false, "hour", "hours"},
  // other
  {"dB", false, "decibel", "decibels"},
  {"psi", false, "P S I", "P S I"},
  {"kcal", false, "kilocalorie", "kilocalories"},
  {"px", false, "pixel", "pixels"},
  {"fps", false, "frame per second", "frames per second"},
  {"rpm", false, "R P M", "R P M"},
  {"ppm", false, "part per million", "parts per million"},
  {"hp", false, "horsepower", "horsepower"},
  {"yr", false, "year", "years"},
  {"yrs", false, "year", "years"},
  {"x", true, "times", "times"},  // a factor: "2x", "1.5 x"
};
// clang-format on

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::string unitWords(std::string_view text, bool singular) {
  for (const UnitRow& row : Units) {
    if (row.exactCase ? text == row.written : equalFolded(text, row.written)) {
      return std::string(singular ? row.singular : row.plural);
    }
  }
  return "";
}

}  // namespace lofivox
