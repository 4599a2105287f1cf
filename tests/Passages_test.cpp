// Tests of whole-text handling: the cutting into engine-sized pieces.
#include "reading/Passages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lofivox/lofivox.h"

namespace lofivox {
namespace {

std::vector<Piece> englishPieces(const std::string& text) {
  std::vector<Piece> pieces;
  size_t position = 0;
  do {
    Piece piece = nextEnglishPiece(text, position);
    if (piece.text.empty() && position > 0) break;
    pieces.push_back(piece);
  } while (position < text.size());
  return pieces;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(EnglishPiecesTest, ShortTextIsOnePieceAsItStands) {
  const std::vector<Piece> pieces = englishPieces("Can you hear me now?");
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].text, "Can you hear me now?");
  EXPECT_FALSE(pieces[0].cut);
  EXPECT_EQ(englishPieces("").size(), 1u);  // the empty text is one (silent) request
}

// Every piece translates whole, and together the pieces hold every word of the text in order.
TEST(EnglishPiecesTest, LongTextsAreCutWithoutLosingAWord) {
  const std::string texts[] = {
      repeat("This is a sentence of moderate length. ", 12),
      repeat("Commas, like these, come next when a sentence runs long, ", 8),
      repeat("words without any punctuation at all go on and on ", 20),
      repeat("1234567890 ", 30),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    std::string joined;
    for (const Piece& piece : englishPieces(text)) {
      EXPECT_FALSE(piece.cut);
      EXPECT_TRUE(translatesWhole(piece.text)) << piece.text;
      EXPECT_LE(piece.text.size(), MaxPieceText);
      if (!joined.empty()) joined += ' ';
      joined += piece.text;
    }
    EXPECT_EQ(joined, text);
  }
}

TEST(EnglishPiecesTest, SentenceEndsComeBeforeCommasAndCommasBeforeWordBreaks) {
  const std::string text = "Short one. " + repeat("and then, a long run of words ", 12);
  const std::vector<Piece> pieces = englishPieces(text);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, "Short one.");
  EXPECT_EQ(pieces[1].text.back(), ',');
}

TEST(EnglishPiecesTest, AWordTooLongEvenAloneIsCutAndSaidSo) {
  const std::string text = "before " + std::string(300, '7') + " after";
  const std::vector<Piece> pieces = englishPieces(text);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "before");
  EXPECT_TRUE(pieces[1].cut);
  EXPECT_TRUE(translatesWhole(pieces[1].text));
  EXPECT_GT(pieces[1].text.size(), 10u);
  EXPECT_EQ(pieces[2].text, "after");
}

// Former bugs.
// A text that begins with a blank and then a word too long for the engine gave an empty piece
// without moving on, so that cutting the text never ended.
TEST(EnglishPiecesTest, ALeadingBlankBeforeAWordTooLongStillMovesOn) {
  struct Case {
    std::string text;
    size_t position;  // where the next piece begins: behind the long word
  };
  const Case cases[] = {
      {" " + std::string(102, '6') + " \t end", 103},
      {"  " + std::string(300, '7'), 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 4));
    size_t position = 0;
    const Piece piece = nextEnglishPiece(c.text, position);
    EXPECT_TRUE(piece.cut);
    EXPECT_TRUE(translatesWhole(piece.text));
    EXPECT_GT(piece.text.size(), 10u);
    EXPECT_EQ(position, c.position);
  }
}

TEST(PhoneticPiecesTest, OneLineEachAndLongLinesCutAtAPauseOrSpace) {
  const std::string longLine = repeat("AA4 ", 60) + "," + repeat("IY ", 30);
  const std::string text = "/HEH4LOW\r\n\nAA\n" + longLine;
  std::vector<Piece> pieces;
  size_t position = 0;
  while (position < text.size()) {
    Piece piece = nextPhoneticPiece(text, position);
    if (piece.text.empty()) break;
    pieces.push_back(piece);
  }
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].text, "/HEH4LOW");
  EXPECT_EQ(pieces[1].text, "AA");
  EXPECT_TRUE(pieces[2].cut);
  EXPECT_LE(pieces[2].text.size(), 254u);
  EXPECT_EQ(pieces[2].text.back(), 'Y');  // the last space that fits comes right after it
  EXPECT_EQ(pieces[2].text + pieces[3].text, longLine);
}

TEST(ApiTest, TranslateGivesOneLinePerPiece) {
  std::string problem;
  const std::vector<std::string> lines = translate(repeat("Hello there. ", 30), &problem);
  EXPECT_GT(lines.size(), 1u);
  EXPECT_TRUE(problem.empty());
  for (const std::string& line : lines) EXPECT_LE(line.size(), MaxPiecePhonemes);
}

// Former bugs.
// A stream of more samples than the 32-bit size fields count wrapped round to a short length;
// past them both fields say the most they can.
TEST(ApiTest, WaveHeaderOfAStreamTooLongForItsFields) {
  struct Case {
    int64_t samples;
    uint32_t riff;
    uint32_t data;
  };
  const Case cases[] = {
      {0, 36, 0},
      {int64_t{UINT32_MAX} - 36, UINT32_MAX, UINT32_MAX - 36},
      {int64_t{UINT32_MAX} - 35, UINT32_MAX, UINT32_MAX - 36},
      {int64_t{1} << 33, UINT32_MAX, UINT32_MAX - 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    const std::vector<uint8_t> header = waveHeader(c.samples);
    ASSERT_EQ(header.size(), 44u);
    auto field = [&](int at) {
      return header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
             static_cast<uint32_t>(header[at + 3]) << 24;
    };
    EXPECT_EQ(field(4), c.riff);
    EXPECT_EQ(field(40), c.data);
  }
}

}  // namespace
}  // namespace lofivox
