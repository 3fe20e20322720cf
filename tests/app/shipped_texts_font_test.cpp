/*
 * Checks that the bundled font has glyphs for the shipped texts, for printable ASCII and for a
 * sample of Japanese. ShippedTexts gathers strings from the text table, the credits and the stage
 * catalogue, and the first test decodes each one and looks up its characters one by one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_content.h"
#include "common/kit/screens/credit_data.h"
#include "common/kit/screens/credit_view_element.h"
#include "common/services/localization/localized_text_table.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"

namespace tw {
namespace {

// A text with its source, such as an id and language joined by a slash, so that a failure can name
// it.
struct ShippedText {
  std::string where;
  std::string text;
};

// Every text the game can put on screen: the content's texts in both languages (the
// tutorial cards' words among them), the credits and the stage labels of the shipped catalogue.
std::vector<ShippedText> ShippedTexts() {
  std::vector<ShippedText> texts;
  const auto file = GameContent::Directory() / LocalizedTextTable::FILE_NAME;
  std::ifstream in(file);
  // A missing or malformed file makes parse throw, which fails the test.
  const nlohmann::json json = nlohmann::json::parse(in);
  for (const auto& [id, languages] : json.at("texts").items()) {
    for (const auto& [language, text] : languages.items()) {
      texts.push_back({id + "/" + language, text.get<std::string>()});
    }
  }
  std::string error;
  const auto credits =
      CreditDataFile::Load(GameContent::Directory() / CreditDataFile::FILE_NAME, error);
  // ASSERT_TRUE needs a function returning void, so a failed load is recorded here and the loop
  // below runs over an empty list.
  EXPECT_TRUE(credits) << error;
  for (const CreditData& credit : credits.value_or(std::vector<CreditData>{})) {
    texts.push_back(
        {"credits: " + credit.title,
         CreditViewElement::CreditText(credit, CreditViewElement::DEFAULT_TITLE_FONT_SIZE)});
  }
  const auto content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  EXPECT_TRUE(content) << error;
  if (content) {
    for (const IdSet& id : content->stages->GetAllIdSets()) {
      texts.push_back({"stage label", id.ToString()});
    }
  }
  return texts;
}

TEST(ShippedTextsFontTest, TheBundledFontHasEveryCharacterOfEveryShippedText) {
  const std::shared_ptr<Font> font = Font::Load(GameContent::FontFile());
  ASSERT_NE(font, nullptr);
  const std::vector<ShippedText> texts = ShippedTexts();
  // Keeps the test from passing on a nearly empty list.
  ASSERT_GT(texts.size(), 20u);
  for (const ShippedText& t : texts) {
    for (char32_t c : DecodeUtf8(t.text)) {
      // A newline breaks the line and needs no glyph.
      if (c == U'\n') continue;
      EXPECT_TRUE(font->HasGlyph(c))
          << t.where << ": U+" << std::hex << static_cast<int>(c) << " in \"" << t.text << "\"";
    }
  }
}

TEST(ShippedTextsFontTest, TheBundledFontCoversTypedInput) {
  const std::shared_ptr<Font> font = Font::Load(GameContent::FontFile());
  ASSERT_NE(font, nullptr);
  // Runs from the space to the tilde, 0x7E; 0x7F is a control character.
  for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
  // Looping over the bare literal would also visit its terminating zero, which the u32string
  // leaves out.
  for (char32_t c : std::u32string(U"あいうえおをんアイウエオヲンー。、「」日本語東京漢字選択"))
    EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
}

}  // namespace
}  // namespace tw
