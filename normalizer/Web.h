// E-mail addresses, URLs, IP addresses and file paths as people read them: "jane at example
// dot org", "W W W dot example dot com slash news", "one two seven dot zero dot zero dot one",
// "tilde slash dot bash R C". Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

#include "normalizer/Letters.h"

namespace lofivox {

// name@host.tld
bool isEmailAddress(std::string_view text);
// With a scheme ("https://"), starting "www.", or a host with a known top-level domain,
// optionally followed by a path.
bool isWebAddress(std::string_view text);

// The words of an address: its parts read as words or spelled, its signs named.
std::string webWords(std::string_view text);

// Four numbers 0..255 joined by dots ("192.168.1.1"), optionally with a port (":8080") or a
// prefix length ("/24").
bool isIpAddress(std::string_view text);

// Each number of the address digit by digit, as one reads it out to be typed, the dots said
// "dot": "one nine two dot one six eight dot one dot one"; the port or prefix as a number.
std::string ipAddressWords(std::string_view text);

// A file path: starting "/", "~", "./" or "../"; or, without that, parts joined by two
// slashes or more ("docs/api/index") or ending in a file name with an extension
// ("src/main.cpp"). Letters, digits and the signs of names (. - _ ~ + *) only.
bool isFilePath(std::string_view text);

// The words of a path: its signs named ("slash", "dot", "tilde"), a dash or an underscore
// between two words silent as in identifiers, a dot between digits "point"; the usual short
// names of folders as they are said ("usr" "user", "tmp" "temp", "src" "source"), a settings
// file's "rc" spelled ("bashrc" -> "bash R C"), other parts as words are.
std::string filePathWords(std::string_view text, const WordKnown* known = nullptr);

}  // namespace lofivox
