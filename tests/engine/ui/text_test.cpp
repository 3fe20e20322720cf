/*
 * Checks the text pipeline stage by stage: UTF-8 decoding, markup parsed into runs, runs laid out
 * into lines and glyphs, and finally the mesh a text component builds from that layout. The layout
 * tests use the bundled font and take expected positions from its own metrics, so they hold no
 * fixed pixel values for Latin letters. Loading failures of fonts are checked at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

// Builds an expected run. A size of 0 stands for text outside any size tag, as the parser is
// expected to leave it.
TextRun Plain(std::u32string text, bool bold = false, float size = 0.0f) {
  TextRun r;
  r.text = std::move(text);
  r.bold = bold;
  r.size = size;
  return r;
}

TextRun Colored(std::u32string text, glm::vec4 color) {
  TextRun r = Plain(std::move(text));
  r.hasColor = true;
  r.color = color;
  return r;
}

// One row of the parser table: the markup and the runs it must give, in order. The name only
// labels a failing row.
struct RichCase {
  const char* name;
  const char* input;
  std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesBoldSizeAndColourAndLeavesEverythingElseAlone) {
  const RichCase cases[] = {
      {"plain", "Stage 1-5", {Plain(U"Stage 1-5")}},
      {"bold middle", "a<b>bc</b>d", {Plain(U"a"), Plain(U"bc", true), Plain(U"d")}},
      {"size", "<size=72>大</size>小", {Plain(U"大", false, 72), Plain(U"小")}},
      {"nested",
       "<b>x<size=20>y</size>z</b>",
       {Plain(U"x", true), Plain(U"y", true, 20), Plain(U"z", true)}},
      {"unclosed lasts to the end", "<b>ステージ", {Plain(U"ステージ", true)}},
      {"stray closing tag is text", "a</b>b", {Plain(U"a</b>b")}},
      {"unknown tag is text", "<i>x</i>", {Plain(U"<i>x</i>")}},
      {"bad size is text", "<size=big>x", {Plain(U"<size=big>x")}},
      {"lone bracket", "1 < 2", {Plain(U"1 < 2")}},
      {"colour",
       "<color=#FF000080>!</color>.",
       {Colored(U"!", {1, 0, 0, 128 / 255.0f}), Plain(U".")}},
      {"empty", "", {}},
  };
  // Runs are compared whole, so a wrong flag fails as surely as wrong text. In the nested row,
  // closing the size tag must bring z back to size 0 while it stays bold.
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseRichText(c.input), c.runs);
  }
  // Without markup the tags are plain text.
  EXPECT_EQ(ParseRichText("<b>x</b>", false), std::vector<TextRun>{Plain(U"<b>x</b>")});
}

TEST(RichTextTest, Utf8DecodingReplacesBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("日本"), U"日本");
  // The literal is split in two because a hex escape swallows every hex digit that follows, and b
  // is one.
  EXPECT_EQ(DecodeUtf8("a\xFF"
                       "b"),
            U"a\uFFFDb");
  // Each byte of a broken sequence becomes its own replacement character: two bytes in, two marks
  // out.
  EXPECT_EQ(DecodeUtf8("\xE3\x81"), U"\uFFFD\uFFFD");  // cut short
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");  // overlong '/'
  // The emoji lies beyond the 16-bit range and takes four bytes, so the round trip covers that
  // length as well.
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("Stage 2-3-A ステージ😀")), "Stage 2-3-A ステージ😀");
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Default();
    ASSERT_NE(font, nullptr) << "the bundled font is missing: " << Font::DefaultFile();
  }
  // Parses the markup and lays it out at size 100, so one em is 100 units and widths in the tests
  // read as ems. The rect starts at the origin and is 1000 high, with y pointing up.
  TextLayout Lay(const std::string& text, float width, TextAnchor align = TextAnchor::UpperLeft,
                 bool wrap = true) {
    TextSettings s;
    s.font = font;
    s.fontSize = 100.0f;
    s.alignment = align;
    s.wrap = wrap;
    s.rect = UiRect{{0, 0}, {width, 1000}};
    return LayoutText(ParseRichText(text), s);
  }
  // Rebuilds the text of line i from its range in the shared glyph array, so a test can see where
  // a break fell. The index must be a valid line.
  static std::string Line(const TextLayout& l, int i) {
    std::u32string out;
    const LaidLine& line = l.lines[static_cast<size_t>(i)];
    for (int k = 0; k < line.count; ++k) {
      out.push_back(l.glyphs[static_cast<size_t>(line.first + k)].codepoint);
    }
    return EncodeUtf8(out);
  }
  std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, JapaneseLaysOutWithGlyphsFromTheBundledFont) {
  const std::string text = "こんにちは世界、ステージ";
  for (char32_t c : DecodeUtf8(text)) EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
  TextLayout l = Lay(text, 5000);
  ASSERT_EQ(l.lines.size(), 1u);
  // Five kana, two kanji, a comma and four kana make 12, which puts the kanji at indices 5 and 6.
  ASSERT_EQ(l.glyphs.size(), 12u);
  // Kanji advance by one em; kana are set proportionally, never wider.
  EXPECT_NEAR(l.glyphs[5].advance, 100.0f, 1.0f);
  EXPECT_NEAR(l.glyphs[6].advance, 100.0f, 1.0f);
  for (const LaidGlyph& g : l.glyphs) EXPECT_LE(g.advance, 101.0f);
  for (const LaidGlyph& g : l.glyphs) EXPECT_GT(g.advance, 40.0f);
  // Each rasterises into the atlas as a real glyph with ink in it.
  const Font::Glyph& g = font->GetGlyph(U'界', 64, false);
  ASSERT_TRUE(g.visible);
  EXPECT_GT(g.size.x, 30.0f);
  EXPECT_GT(g.size.y, 30.0f);
  int ink = 0;
  const auto& pixels = g.page->Pixels();
  const int w = g.page->Width();
  // The texture coordinates are fractions of the page. Both axes are scaled by the width, so this
  // loop relies on square pages.
  for (int y = static_cast<int>(g.uvMin.y * w); y < static_cast<int>(g.uvMax.y * w); ++y) {
    for (int x = static_cast<int>(g.uvMin.x * w); x < static_cast<int>(g.uvMax.x * w); ++x) {
      ink += pixels[static_cast<size_t>(y * w + x)] > 128 ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 200);
  EXPECT_EQ(font->AtlasPageCount(64), 1);
  // The same glyph again comes from the atlas, not a second copy.
  EXPECT_EQ(&font->GetGlyph(U'界', 64, false), &g);
  // A space still has an advance but nothing to draw.
  EXPECT_FALSE(font->GetGlyph(U' ', 64, false).visible);
}

TEST_F(TextLayoutTest, LatinIsProportional) {
  // A narrow letter takes less room than a wide one; both less than a full-width kana.
  const float i = font->Advance(U'i', 100);
  const float w = font->Advance(U'W', 100);
  EXPECT_LT(i, 0.6f * w);
  EXPECT_LT(w, font->Advance(U'漢', 100));
  EXPECT_GT(i, 0.0f);
}

TEST_F(TextLayoutTest, WrapsEnglishAtSpacesAndJapaneseBetweenCharacters) {
  // Lines break after the last word that fits; the trailing space does not count.
  const float word = 4 * font->Advance(U'a', 100);
  const float space = font->Advance(U' ', 100);
  // Room for two words, the space between them and 10 units to spare, so the third word has to
  // move down.
  TextLayout en = Lay("aaaa aaaa aa", 2 * word + space + 10);
  ASSERT_EQ(en.lines.size(), 2u);
  EXPECT_EQ(Line(en, 0), "aaaa aaaa ");
  EXPECT_EQ(Line(en, 1), "aa");
  EXPECT_NEAR(en.lines[0].width, 2 * word + space, 2.0f);
  // A word longer than the line breaks inside.
  TextLayout longWord = Lay("aaaaaaaaaa", 6 * font->Advance(U'a', 100) + 5);
  // Six of the ten letters fit, which leaves four for the second line.
  ASSERT_EQ(longWord.lines.size(), 2u);
  EXPECT_EQ(Line(longWord, 0), "aaaaaa");

  // Kanji are one em wide: three fit on a line of three ems.
  TextLayout ja = Lay("日月火水木金土", 301);
  // Seven kanji at three a line break as 3, 3 and 1; the extra unit in 301 absorbs rounding.
  ASSERT_EQ(ja.lines.size(), 3u);
  EXPECT_EQ(Line(ja, 0), "日月火");
  // Closing punctuation never starts a line: it takes the character before it along.
  TextLayout kinsoku = Lay("日月火。水木", 301);
  // Three would fit, but then the full stop would open the second line. So 火 moves down with it,
  // and the lines hold 2, 3 and 1 characters.
  ASSERT_EQ(kinsoku.lines.size(), 3u);
  EXPECT_EQ(Line(kinsoku, 0), "日月");
  EXPECT_EQ(Line(kinsoku, 1), "火。水");
  // Forced breaks, and no wrapping when it is off.
  EXPECT_EQ(Lay("a\nb", 1000).lines.size(), 2u);
  EXPECT_EQ(Lay("日月火水木金土", 301, TextAnchor::UpperLeft, false).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  const float lineHeight = font->LineHeight(100.0f);
  TextLayout left = Lay("ab", 1000, TextAnchor::UpperLeft);
  EXPECT_NEAR(left.glyphs[0].pen.x, 0.0f, 1e-3f);
  // The first line's top touches the rect's top at 1000, and the baseline lies one ascent below
  // it.
  EXPECT_NEAR(left.lines[0].baseline, 1000.0f - font->Ascent(100.0f), 1e-3f);
  TextLayout centre = Lay("ab", 1000, TextAnchor::MiddleCenter);
  EXPECT_NEAR(centre.glyphs[0].pen.x, 500.0f - centre.lines[0].width / 2, 1.0f);
  // The block is centred on 500, so its top is half a line height above that.
  EXPECT_NEAR(centre.lines[0].baseline, 500.0f + lineHeight / 2 - font->Ascent(100.0f), 1e-3f);
  TextLayout right = Lay("ab\nabcd", 1000, TextAnchor::LowerRight);
  // Each line is aligned by its own width, so the short first line starts further right than the
  // second.
  EXPECT_NEAR(right.glyphs[0].pen.x, 1000.0f - right.lines[0].width, 1.0f);
  // The last line rests on the rect's bottom at 0, which puts its top at one line height.
  EXPECT_NEAR(right.lines[1].baseline, lineHeight - font->Ascent(100.0f), 1e-3f);
  EXPECT_NEAR(right.size.y, 2 * lineHeight, 1e-3f);
}

TEST_F(TextLayoutTest, MarkupChangesSizeAndWeight) {
  TextLayout l = Lay("a<size=200>a</size>\nc", 5000);
  ASSERT_EQ(l.lines.size(), 2u);
  // Advances scale linearly with size: 200 against the default 100 gives exactly double.
  EXPECT_NEAR(l.glyphs[1].advance, 2 * l.glyphs[0].advance, 1e-3f);
  // The bigger character makes its line taller.
  EXPECT_NEAR(l.lines[0].height, font->LineHeight(200.0f), 1e-3f);
  EXPECT_NEAR(l.lines[1].height, font->LineHeight(100.0f), 1e-3f);
  TextLayout bold = Lay("<b>a</b>a", 5000);
  EXPECT_TRUE(bold.glyphs[0].bold);
  EXPECT_GT(bold.glyphs[0].advance, bold.glyphs[1].advance);
  // Bold glyphs rasterise wider than regular ones.
  EXPECT_GT(font->GetGlyph(U'a', 40, true).size.x, font->GetGlyph(U'a', 40, false).size.x);
}

class TextComponentTest : public test::UiTest {};

TEST_F(TextComponentTest, MeshFollowsTheTextAndItsRect) {
  // The rect is 1000 by 200, so vertices measured from its centre must stay within 500 and 100.
  SceneObject& o = SceneObject::Create("label", &canvas->GetTransform());
  o.AddComponent<RectTransform>().sizeDelta = {1000, 200};
  Text& text = o.AddComponent<Text>("Stage 1-5");
  text.fontSize = 80;
  text.alignment = TextAnchor::MiddleCenter;
  UiMesh mesh;
  text.Populate(mesh, 1.0f);
  // Eight visible characters (the space draws nothing), on one glyph page.
  ASSERT_EQ(mesh.batches.size(), 1u);
  // Four vertices for each visible character.
  EXPECT_EQ(mesh.VertexCount(), 8u * 4u);
  for (const UiVertex& v : mesh.batches[0].vertices) {
    EXPECT_LT(std::abs(v.position.x), 500.0f);
    EXPECT_LT(std::abs(v.position.y), 100.0f);
  }
  // The layout is redone when the text or the rect changes.
  EXPECT_EQ(text.Layout().lines.size(), 1u);
  text.SetText("ステージ\nクリア");
  EXPECT_EQ(text.Layout().lines.size(), 2u);
  // Only the rect changes here, not the text. At 100 units wide and size 80 both lines must break
  // again, giving at least four.
  text.Rect().sizeDelta = {100, 200};
  EXPECT_GE(text.Layout().lines.size(), 4u);
  text.SetText("");
  // Emptied first, so vertices of the earlier text cannot be counted.
  mesh.Clear();
  text.Populate(mesh, 1.0f);
  EXPECT_EQ(mesh.VertexCount(), 0u);
  EXPECT_EQ(text.PreferredSize().x, 0.0f);
}

TEST(FontFileTest, MissingOrBrokenFontIsReportedByName) {
  // The capture has to exist before the load, or the message would be missed. Reading entry 0 with
  // at() fails the test when nothing was logged.
  LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_NE(log.Entries().at(0).message.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_EQ(Font::FromData({1, 2, 3, 4}, "junk"), nullptr);
}

}  // namespace
}  // namespace tw
