// The readings of SSML's <say-as>: its content read as its interpret-as says (cardinal, ordinal,
// digits, characters, date with its format, time, telephone, currency, unit) into words that the
// reading stage says as they stand. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// The words for `content` read as `interpretAs` (with `format` for dates: mdy, dmy, ymd, md,
// dm, ym, my, y, m, d); the content as it stands when the interpretation is not one of these
// or the content is not what it names ("cardinal" of "abc").
std::string sayAsText(std::string_view interpretAs, std::string_view format,
                      std::string_view content);

}  // namespace lofivox
