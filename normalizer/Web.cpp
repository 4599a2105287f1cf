// Addresses: hosts, IP addresses, file paths and the signs between their parts.
#include "normalizer/Web.h"

#include <algorithm>
#include <iterator>

#include "normalizer/Identifiers.h"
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
// A sign with no row here goes unspoken: webWords steps over it. The path signs have a table of
// their own because it also decides what may stand in a path.
constexpr AddressSign AddressSigns[] = {
  {'.', "dot"}, {'/', "slash"}, {'-', "dash"}, {'_', "underscore"}, {':', "colon"},
  {'@', "at"}, {'?', "question mark"}, {'=', "equals"}, {'&', "and"}, {'#', "hash"},
  {'~', "tilde"}, {'%', "percent"}, {'+', "plus"}, {'!', "bang"},
};

// Parts that are said as letters although they could be words.
constexpr std::string_view SpelledParts[] = {"www", "http", "https", "ftp", "io"};

// Signs inside file paths, as read there.
constexpr AddressSign PathSigns[] = {
  {'/', "slash"}, {'.', "dot"}, {'~', "tilde"}, {'-', "dash"}, {'_', "underscore"},
  {'+', "plus"}, {'*', "star"},
};

// The short names of the usual folders, as they are said.
struct FolderName {
  // Compared with a whole run of letters and digits, case included: "src" matches, while "Src" and
  // "src2" are read by the general rules.
  std::string_view written;
  std::string_view said;
};
constexpr FolderName FolderNames[] = {
  {"usr", "user"},      // /usr
  {"etc", "E T C"},     // /etc
  {"tmp", "temp"},      // /tmp
  {"src", "source"},    // source trees
  {"sbin", "S bin"},    // /sbin, /usr/sbin
  {"mnt", "mount"},     // /mnt
  {"lib", "lib"},       // /lib: said as written, not spelled
  {"pkg", "package"},   // package folders
  {"bin", "bin"},       // /bin
};
// clang-format on

void append(std::string& out, std::string_view words) {
  // Nothing to say adds no space either, so callers can pass an empty result without leaving a
  // double gap.
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

bool isHostChar(char c) {
  return isLetter(c) || isDigit(c) || c == '-';
}

// host.tld: labels of letters, digits and dashes, the last one a known domain.
bool isHost(std::string_view host, bool anyDomain) {
  // The last dot sets off the domain. A host that ends in a dot is refused here, so the domain
  // tested below is never empty; all_of would accept an empty one.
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
  // Folded for the comparison only; the part is spelled from its own letters.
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
    // A run ends where digits meet anything else. The character at i matches itself, so j always
    // moves on and the outer loop ends.
    const bool digits = isDigit(part[i]);
    while (j < part.size() && isDigit(part[j]) == digits) ++j;
    const std::string_view run = part.substr(i, j - i);
    if (digits) {
      // Up to four digits make one number, more are read singly: "8080" is a number, "80801" five
      // digits.
      append(out, run.size() <= 4 ? numberWords(run) : digitWords(run, false));
    } else if (run.size() > LongestSpokenWord) {
      // Length is tested before pronounceability, so an overlong run goes to letterRunWords even
      // when it could be said as a word.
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

// One part of a file path between its signs.
std::string pathPartWords(std::string_view part, const WordKnown* known) {
  for (const FolderName& f : FolderNames) {
    if (part == f.written) return std::string(f.said);
  }
  // A settings file: "bashrc", "vimrc", "npmrc".
  if (part.size() >= 4 && part.substr(part.size() - 2) == "rc" &&
      std::all_of(part.begin(), part.end(), isLower)) {
    // What precedes "rc" is read as a part in its own right, folder names included: "srcrc" gives
    // "source R C". The minimum of four characters leaves at least two for the inner call.
    return pathPartWords(part.substr(0, part.size() - 2), known) + " R C";
  }
  std::string out;
  size_t i = 0;
  while (i < part.size()) {
    size_t j = i;
    const bool digits = isDigit(part[i]);
    while (j < part.size() && isDigit(part[j]) == digits) ++j;
    const std::string_view run = part.substr(i, j - i);
    if (digits) {
      // A leading zero would be lost in a number, so "01" is read by digits; a lone "0" is still a
      // number.
      const bool zero = run.size() > 1 && run[0] == '0';
      append(out, run.size() <= 4 && !zero ? numberWords(run) : digitWords(run, zero));
    } else {
      append(out, identifierWords(run, false, known));
    }
    i = j;
  }
  return out;
}

// Built on PathSigns, so a sign added to that table is both accepted by isFilePath and named by
// filePathWords.
bool isPathChar(char c) {
  return isLetter(c) || isDigit(c) ||
         std::any_of(std::begin(PathSigns), std::end(PathSigns),
                     [c](const AddressSign& s) { return s.sign == c; });
}

}  // namespace

// Exactly one "@" with something before it. The "@" already marks an address, so the host may end
// in any domain made of letters.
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
  // Once "://" is found, the answer rests on it alone: letters before it, something after it, and
  // no look at the host.
  if (scheme != std::string_view::npos) {
    return scheme > 0 && std::all_of(text.begin(), text.begin() + scheme, isLetter) &&
           scheme + 3 < text.size();
  }
  const std::string lower = lowercase(text.substr(0, 4));
  const size_t slash = text.find('/');
  const std::string_view host = text.substr(0, slash);
  return isHost(host, lower == "www.");
}

bool isIpAddress(std::string_view text) {
  const size_t tail = text.find_first_of(":/");
  const std::string_view address = text.substr(0, tail);
  size_t groups = 0;
  for (size_t i = 0; i <= address.size(); ++groups) {
    size_t dot = address.find('.', i);
    if (dot == std::string_view::npos) dot = address.size();
    const std::string_view g = address.substr(i, dot - i);
    // At most three digits also keeps the value below 1000, so the sum cannot overflow.
    if (!isDigits(g) || g.size() > 3 || (g.size() > 1 && g[0] == '0')) return false;
    unsigned value = 0;
    for (char d : g) value = value * 10 + static_cast<unsigned>(d - '0');
    if (value > 255) return false;
    i = dot + 1;
  }
  if (groups != 4) return false;
  if (tail == std::string_view::npos) return true;
  const std::string_view number = text.substr(tail + 1);
  return isDigits(number) && number.size() <= (text[tail] == ':' ? 5u : 2u);
}

// Expects text that isIpAddress accepts: everything after the first ":" or "/" is passed on as one
// number, and any character that is not a sign is taken for a digit.
std::string ipAddressWords(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      append(out, "dot");
    } else if (c == ':' || c == '/') {
      append(out, c == ':' ? "colon" : "slash");
      append(out, numberWords(text.substr(i + 1)));
      break;
    } else {
      append(out, digitWords(text.substr(i, 1), false));
    }
  }
  return out;
}

bool isFilePath(std::string_view text) {
  if (text.size() < 2 || !std::all_of(text.begin(), text.end(), isPathChar)) return false;
  // Keeps dates and fractions out: "10/12/2024" has only path characters but no letter.
  if (!std::any_of(text.begin(), text.end(), isLetter)) return false;
  if (text[0] == '/' || text[0] == '~' || text.substr(0, 2) == "./" || text.substr(0, 3) == "../")
    return text[0] != '~' || text.size() == 1 || text[1] == '/' || isLetter(text[1]);
  // Without a leading mark the slashes must prove the path. "docs/api/index" passes by its second
  // slash, "and/or" fails for want of an extension, and "v1/2.5" fails because digits surround its
  // dot.
  const size_t slash = text.find('/');
  if (slash == 0 || slash == std::string_view::npos || text.back() == '/') return false;
  if (text.find('/', slash + 1) != std::string_view::npos) return true;
  // One slash: a file name with its extension after it ("src/main.cpp").
  const size_t dot = text.rfind('.');
  return dot != std::string_view::npos && dot > slash + 1 && dot + 1 < text.size() &&
         isLetter(text[dot - 1]) && isLetter(text[dot + 1]);
}

std::string filePathWords(std::string_view text, const WordKnown* known) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!isLetter(c) && !isDigit(c)) {
      // A sign counts as inside a name only with a letter or digit on both sides. In "~/.bashrc"
      // the dot follows a slash, so it is named "dot".
      const bool between = i > 0 && i + 1 < text.size() &&
                           (isLetter(text[i - 1]) || isDigit(text[i - 1])) &&
                           (isLetter(text[i + 1]) || isDigit(text[i + 1]));
      if (between && (c == '-' || c == '_')) {
        // "common-licenses", "third_party": the words of a name, as in identifiers
      } else if (between && c == '.' && isDigit(text[i - 1]) && isDigit(text[i + 1])) {
        append(out, "point");  // "Apache-2.0", "libfoo.so.1.2"
      } else {
        for (const AddressSign& s : PathSigns) {
          if (s.sign == c) append(out, s.name);
        }
      }
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && (isLetter(text[j]) || isDigit(text[j]))) ++j;
    // Signs have already cut the text, so each piece of a joined name is looked up separately: the
    // "src" of "my-src" is said "source".
    append(out, pathPartWords(text.substr(i, j - i), known));
    i = j;
  }
  return out;
}

std::string webWords(std::string_view text) {
  std::string out;
  size_t i = 0;
  const size_t scheme = text.find("://");
  if (scheme != std::string_view::npos) {
    append(out, partWords(text.substr(0, scheme)));
    append(out, "colon slash slash");
    // Past all three characters, or the loop would name them a second time.
    i = scheme + 3;
  }
  while (i < text.size()) {
    const char c = text[i];
    bool sign = false;
    // Each listed sign is named wherever it stands. Unlike in filePathWords, a dash between words
    // is said and a dot between digits stays "dot", since an address has to be typed exactly.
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
