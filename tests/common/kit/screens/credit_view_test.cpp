/*
 * Checks the credits screen from its text format up to the shipped data. CreditViewElement joins
 * one title and licence into rich text, CreditView makes one element per entry through a factory,
 * and CreditDataFile turns JSON into entries or an error message. The last test compares the
 * shipped credits with the list of linked libraries in both directions, so it fails when a
 * dependency is added or dropped without updating the credits.
 */
#include "common/kit/screens/credit_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/kit/kit_ui_fixture.h"
#include "common/kit/screens/credit_view_element.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const fs::path CREDITS_FILE = fs::path(TW_CONTENT_DIR) / CreditDataFile::FILE_NAME;

class CreditViewTest : public test::KitUiTest {
 protected:
  // Puts the text and the element on the same object, because the element is given a pointer to
  // that text and the two should live equally long.
  CreditViewElement& MakeElement(Transform& parent, int titleFontSize) {
    RectTransform& rect = Rect("CreditElement", &parent, {0.0f, 0.0f}, {900.0f, 400.0f});
    auto& text = rect.Object().AddComponent<Text>();
    return rect.Object().AddComponent<CreditViewElement>(&text, titleFontSize);
  }
};

TEST_F(CreditViewTest, AnEntryIsItsTitleInBoldAtTheTitleSizeAndItsLicenceBelow) {
  struct Case {
    int titleFontSize;
    std::string title;
    std::string license;
    std::string text;
  };
  const Case cases[] = {
      {.titleFontSize = 40, .title = "A", .license = "B", .text = "<b><size=40>A</size></b>\nB"},
      {.titleFontSize = 28,
       .title = "IPAフォント",
       .license = "line 1\nline 2",
       .text = "<b><size=28>IPAフォント</size></b>\nline 1\nline 2"},
  };
  // Each case gets its own element, as the title size is passed at construction.
  for (const Case& c : cases) {
    CreditViewElement& element = MakeElement(canvas->GetTransform(), c.titleFontSize);
    element.Set({.title = c.title, .license = c.license});
    EXPECT_EQ(element.CreditTextTarget()->GetText(), c.text);
  }
  // Drawn: the title bold at its size, the licence in the text's own style.
  const std::vector<TextRun> runs = ParseRichText("<b><size=40>A</size></b>\nB");
  // The closing tags end the first run, so the line break belongs to the second, plain one.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[0].size, 40.0f);
  EXPECT_EQ(runs[0].text, U"A");
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[1].text, U"\nB");
}

TEST_F(CreditViewTest, OneElementPerEntryInOrder) {
  RectTransform& content = Rect("Content");
  SceneObject& viewObject = SceneObject::Create("CreditView");
  // The elements are checked right after AddComponent, without a frame passing, so the view must
  // build them at once.
  auto& view = viewObject.AddComponent<CreditView>(
      std::vector<CreditData>{{.title = "SDL2", .license = "zlib"},
                              {.title = "GLM", .license = "MIT"}},
      [&](Transform& parent) -> CreditViewElement& { return MakeElement(parent, 40); },
      &content.GetTransform());
  ASSERT_EQ(view.Elements().size(), 2u);
  EXPECT_EQ(view.Elements()[1]->CreditTextTarget()->GetText(), "<b><size=40>GLM</size></b>\nMIT");
  // The view hands content to the factory as the parent, not its own transform.
  EXPECT_EQ(&view.Elements()[0]->GetTransform().Parent()->Object(), &content.Object());
  EXPECT_EQ(content.GetTransform().Children().size(), 2u);
}

TEST(CreditDataFileTest, ABrokenFileIsRefusedNamingTheEntry) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Entries are counted from 0. A message can name the title only if there is one, so a missing
  // licence is reported as "of SDL2" while a missing title leaves just the index.
  const Case cases[] = {
      {.text = "{", .error = "the credits file f.json is not valid JSON"},
      {.text = "{}", .error = "the credits file f.json has no \"credits\" list"},
      {.text = R"({"credits": [{"title": "SDL2"}]})",
       .error = "f.json: credit 0: \"license\" of SDL2 is missing or not a text"},
      {.text = R"({"credits": [{"title": "A", "license": "x"}, {"license": "y"}]})",
       .error = "f.json: credit 1: \"title\" is missing or not a text"},
      {.text = R"({"credits": [{"title": "A", "license": "x", "linkedAs": "SDL2::SDL2"}]})",
       .error = "f.json: credit 0: \"linkedAs\" of A is not a list of texts"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CreditDataFile::Parse(c.text, "f.json", error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

// The shipped credits name everything the program links and the font it draws with, and
// nothing it no longer uses.
TEST(CreditsContentTest, TheCreditsMatchWhatTheProgramLinksAndShips) {
  std::string error;
  const auto credits = CreditDataFile::Load(CREDITS_FILE, error);
  ASSERT_TRUE(credits) << error;

  std::set<std::string> linked;
  std::ifstream in(TW_LINKED_LIBRARIES_FILE);
  ASSERT_TRUE(in) << TW_LINKED_LIBRARIES_FILE;
  // One library name per line; empty lines are skipped so that they don't count as a library
  // nobody credits.
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) linked.insert(line);
  }
  // An empty list would let the first loop over linked pass without checking anything.
  ASSERT_FALSE(linked.empty());

  std::set<std::string> credited;
  std::set<std::string> files;
  for (const CreditData& c : *credits) {
    EXPECT_FALSE(c.package.empty()) << c.title << ": which package the licence comes from";
    EXPECT_NE(c.license.find("License: "), std::string::npos) << c.title;
    EXPECT_GT(c.license.size(), 200u) << c.title << ": the licence text itself";
    // One entry may cover several linked libraries or files, so the names from all entries are
    // merged before comparing.
    credited.insert(c.linkedAs.begin(), c.linkedAs.end());
    files.insert(c.files.begin(), c.files.end());
  }
  for (const std::string& lib : linked) {
    EXPECT_TRUE(credited.count(lib)) << lib << " is linked but not in " << CREDITS_FILE;
  }
  for (const std::string& lib : credited) {
    EXPECT_TRUE(linked.count(lib)) << lib << " is credited but no longer linked";
  }
  EXPECT_TRUE(files.count(TW_SOURCE_FONT_FILE))
      << "the game's font is cut from " << TW_SOURCE_FONT_FILE;
}

}  // namespace
}  // namespace tw
