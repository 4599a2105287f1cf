// E-mail addresses and URLs as people read them: "jane at example dot org", "W W W dot
// example dot com slash news". Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// name@host.tld
bool isEmailAddress(std::string_view text);
// With a scheme ("https://"), starting "www.", or a host with a known top-level domain,
// optionally followed by a path.
bool isWebAddress(std::string_view text);

// The words of an address: its parts read as words or spelled, its signs named.
std::string webWords(std::string_view text);

}  // namespace lofivox
