// The normaliser's driver: tokens through the table of token kinds, pauses onto the words.
#include "normalizer/Normalizer.h"

#include "normalizer/TokenKinds.h"

namespace lofivox {

NormalizedText normalizeText(std::string_view input, const WordKnown& known, OpenQuotes* quotes) {
  const TokenizedText tokenized = tokenize(input, quotes);
  const std::vector<Token>& tokens = tokenized.tokens;
  NormalizedText out;
  out.tokens = tokens.size();
  out.unsayable = tokenized.unsayable;
  out.words.reserve(tokens.size() + tokens.size() / 2);
  WordWriter writer(tokens, out.words, &known);
  const std::span<const TokenKind> kinds = tokenKinds();
  for (size_t i = 0; i < tokens.size();) {
    bool digit = false, nonLetter = tokens[i].phonemes;
    for (char c : tokens[i].text) {
      digit = digit || (c >= '0' && c <= '9');
      nonLetter = nonLetter || !(isLetter(c) || c == '\'' || c == '-');
    }
    size_t count = 0;
    for (const TokenKind& kind : kinds) {
      if ((kind.shape == TokenShape::Digit && !digit) ||
          (kind.shape == TokenShape::NonLetter && !nonLetter)) {
        continue;
      }
      count = kind.match(tokens, i);
      if (count > 0) {
        kind.expand(tokens, i, count, writer);
        break;
      }
    }
    // The pause behind each token read goes onto the last word said for it or before it.
    for (size_t k = i; k < i + count; ++k) {
      Pause p = tokens[k].pause;
      if (tokens[k].period && !writer.periodOwned(k) && p < Pause::Sentence) p = Pause::Sentence;
      for (size_t w = out.words.size(); w-- > 0;) {
        if (out.words[w].word <= static_cast<int>(k)) {
          if (out.words[w].pause < p) out.words[w].pause = p;
          break;
        }
      }
    }
    i += count;
  }
  return out;
}

}  // namespace lofivox
