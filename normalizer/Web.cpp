// Addresses: hosts, paths and the signs between their parts.
#include "normalizer/Web.h"

#include <algorithm>
#include <iterator>

#include "normalizer/Letters.h"
#include "normalizer/Numbers.h"

namespace lofivox {

namespace {

// Top-level domains that mark a bare host ("example.com"); the rest need a scheme or www.
// clang-format off
constexpr std::string_view TopLevelDomains[] = {
  "com", "org", "net", "edu", "gov", "io", "co", "uk", "de", "fr", "us", "ca",
  "info", "biz", "dev", "app", "ai", "eu", "au", "nl", "ch", "me",
};

// Signs inside addresses, as read there.
struct AddressSign {
  char sign;
  std::string_view name;
};
constexpr AddressSign AddressSigns[] = {
  {'.', "dot"}, {'/', "slash"}, {'-', "dash"}, {'_', "underscore"}, {':', "colon"},
  {'@', "at"}, {'?', "question mark"}, {'=', "equals"}, {'&', "and"}, {'#', "hash"},
  {'~', "tilde"}, {'%', "percent"}, {'+', "plus"}, {'!', "bang"},
};

// Parts that are said as letters although they could be words.
constexpr std::string_view SpelledParts[] = {"www", "http", "https", "ftp", "io"};
// clang-format on

void append(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

bool isHostChar(char c) {
  return isLetter(c) || isDigit(c) || c == '-';
}

// host.tld: labels of letters, digits and dashes, the last one a known domain.
bool isHost(std::string_view host, bool anyDomain) {
  const size_t dot = host.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= host.size()) return false;
  for (char c : host) {
    if (!isHostChar(c) && c != '.') return false;
  }
  if (host.find("..") != std::string_view::npos) return false;
  const std::string tld = lowercase(host.substr(dot + 1));
  if (anyDomain) return std::all_of(tld.begin(), tld.end(), isLetter);
  for (std::string_view known : TopLevelDomains) {
    if (tld == known) return true;
  }
  return false;
}

// One part between signs.
std::string partWords(std::string_view part) {
  const std::string lower = lowercase(part);
  for (std::string_view spelled : SpelledParts) {
    if (lower == spelled) return spellLetters(part);
  }
  if (isDigits(part)) return part.size() <= 4 ? numberWords(part) : digitWords(part, false);
  std::string out;
  // Letters and digits in runs: "page2" -> "page two".
  size_t i = 0;
  while (i < part.size()) {
    size_t j = i;
    const bool digits = isDigit(part[i]);
    while (j < part.size() && isDigit(part[j]) == digits) ++j;
    const std::string_view run = part.substr(i, j - i);
    if (digits) {
      append(out, run.size() <= 4 ? numberWords(run) : digitWords(run, false));
    } else if (run.size() > LongestSpokenWord) {
      append(out, letterRunWords(lowercase(run)));
    } else if (isPronounceable(run) || run.size() == 1) {
      append(out, run.size() == 1 ? spellLetters(run) : lowercase(run));
    } else {
      append(out, spellLetters(run));
    }
    i = j;
  }
  return out;
}

}  // namespace

bool isEmailAddress(std::string_view text) {
  const size_t at = text.find('@');
  if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  for (char c : text.substr(0, at)) {
    if (!isLetter(c) && !isDigit(c) && c != '.' && c != '_' && c != '-' && c != '+') return false;
  }
  return isHost(text.substr(at + 1), true);
}

bool isWebAddress(std::string_view text) {
  const size_t scheme = text.find("://");
  if (scheme != std::string_view::npos) {
    return scheme > 0 && std::all_of(text.begin(), text.begin() + scheme, isLetter) &&
           scheme + 3 < text.size();
  }
  const std::string lower = lowercase(text.substr(0, 4));
  const size_t slash = text.find('/');
  const std::string_view host = text.substr(0, slash);
  return isHost(host, lower == "www.");
}

std::string webWords(std::string_view text) {
  std::string out;
  size_t i = 0;
  const size_t scheme = text.find("://");
  if (scheme != std::string_view::npos) {
    append(out, partWords(text.substr(0, scheme)));
    append(out, "colon slash slash");
    i = scheme + 3;
  }
  while (i < text.size()) {
    const char c = text[i];
    bool sign = false;
    for (const AddressSign& s : AddressSigns) {
      if (s.sign == c) {
        append(out, s.name);
        sign = true;
        break;
      }
    }
    if (sign) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && (isLetter(text[j]) || isDigit(text[j]))) ++j;
    if (j == i) {  // any other byte: skipped, it has no name in an address
      ++i;
      continue;
    }
    append(out, partWords(text.substr(i, j - i)));
    i = j;
  }
  return out;
}

}  // namespace lofivox
