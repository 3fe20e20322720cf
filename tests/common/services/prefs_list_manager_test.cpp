/*
 * Pins down how typed lists become one comma-separated text in the preference store and how such
 * texts are read back. Setters save at once and also fill a cache, so a list is looked at from
 * several sides: the getter in this run, the stored text, and the getter after Restart has dropped
 * the cache. The ConvertTo functions are also fed texts that no setter would write. Commas inside
 * strings are not escaped, which is why some lists come back changed.
 */
#include "common/services/prefs_list_manager.h"

#include <gmock/gmock.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "common/services_fixture.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PrefsListManagerTest : public test::ServicesTest {};

TEST_F(PrefsListManagerTest, ListsAreStoredAsSeparatedTexts) {
  PrefsListManager::SetIntList("ints", {1010, 1020, 2011});
  PrefsListManager::SetIntList("negative", {-5, 0, INT32_MIN});
  PrefsListManager::SetIntList("empty", {});
  PrefsListManager::SetBoolList("bools", {true, false, true});
  PrefsListManager::SetDoubleList("doubles", {0.1, 1e300, -3.0});
  // The text has one comma fewer than the list has elements. A list of one empty string therefore
  // gives the same text as an empty list, while two empty strings give ",".
  PrefsListManager::SetStringList("oneEmpty", {""});
  PrefsListManager::SetStringList("twoEmpty", {"", ""});
  PrefsListManager::SetStringList("texts", {"ステージ", "a b"});
  // Sets are saved at once: a fresh process sees them without any further save.
  EXPECT_EQ(StoredText("ints"), "1010,1020,2011");
  EXPECT_EQ(StoredText("negative"), "-5,0,-2147483648");
  EXPECT_EQ(StoredText("empty"), "");
  EXPECT_EQ(StoredText("bools"), "1,0,1");
  EXPECT_EQ(StoredText("doubles"), "0.1,1e+300,-3");
  EXPECT_EQ(StoredText("oneEmpty"), "");
  EXPECT_EQ(StoredText("twoEmpty"), ",");
  EXPECT_EQ(StoredText("texts"), "ステージ,a b");
}

TEST_F(PrefsListManagerTest, FloatTextsIgnoreTheRegionSettings) {
  // Where a comma-decimal locale exists, switch to it; the texts must not change.
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the storage behind the
  // returned pointer.
  std::string saved = previous ? previous : "C";
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
    // A failed call returns null and leaves the locale alone, so on a machine without these
    // locales the test simply runs in the current one.
    if (std::setlocale(LC_ALL, name)) break;
  }
  PrefsListManager::SetFloatList("floats", {1.5f, -2.25f, 0.1f});
  const std::string text = StoredText("floats");
  // Drops the cache, so the floats below are really parsed from the text while the other locale is
  // still in force.
  Restart();
  const std::vector<float> back = PrefsListManager::GetFloatList("floats");
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(text, "1.5,-2.25,0.1");
  EXPECT_THAT(back, ElementsAre(1.5f, -2.25f, 0.1f));
}

struct IntCase {
  const char* text;
  std::vector<int32_t> list;
};

TEST_F(PrefsListManagerTest, IntTextsReadElementByElement) {
  // Elements that are not whole numbers are dropped and the rest keep their order, so "3,,x,4"
  // gives 3 and 4. Blanks around a number are allowed, but not inside it as in "1 2". 2147483647
  // is the largest int32_t; one more, or -2147483649 at the other end, is dropped and not clamped.
  const std::vector<IntCase> cases = {
      {"", {}},
      {"3,,x,4", {3, 4}},
      {" 12", {12}},
      {"\t12 ,+7,-8", {12, 7, -8}},
      {"2147483647,2147483648,-2147483649", {2147483647}},
      {"1.5,1e3,0x10,--1,+-1,+,-, ,1 2", {}},
      {",", {}},
      {"1010,1020,2011", {1010, 1020, 2011}},
  };
  for (const IntCase& c : cases) {
    EXPECT_EQ(PrefsListManager::ConvertToIntList(c.text), c.list) << '"' << c.text << '"';
  }
}

TEST_F(PrefsListManagerTest, OtherElementTextsRead) {
  // Only 1 means true; other integers such as 2 and -1 are false. In the next line "yes" is no
  // number and is dropped, so four elements give a list of three.
  EXPECT_THAT(PrefsListManager::ConvertToBoolList("1,2,0"), ElementsAre(true, false, false));
  EXPECT_THAT(PrefsListManager::ConvertToBoolList("1, 1 ,yes,-1"), ElementsAre(true, true, false));
  // 1e99 does not fit a float and is dropped here, while the double list below keeps it. The empty
  // element after the last comma is dropped as well.
  EXPECT_THAT(PrefsListManager::ConvertToFloatList(" 1.5e3,abc,-.5,+2.,1e99,"),
              ElementsAre(1500.0f, -0.5f, 2.0f));
  EXPECT_THAT(PrefsListManager::ConvertToDoubleList("0.1,1e99,1,5"),
              ElementsAre(0.1, 1e99, 1.0, 5.0));
  EXPECT_THAT(PrefsListManager::ConvertToStringList(""), IsEmpty());
  EXPECT_THAT(PrefsListManager::ConvertToStringList(","), ElementsAre("", ""));
  // Strings lose nothing: the blanks stay, and the end after the last comma counts as an empty
  // element.
  EXPECT_THAT(PrefsListManager::ConvertToStringList(" a ,b,"), ElementsAre(" a ", "b", ""));
}

TEST_F(PrefsListManagerTest, WhatTheTextCannotHoldChangesAfterARestart) {
  PrefsListManager::SetIntList("empty", {});
  PrefsListManager::SetStringList("comma", {"a,b"});
  PrefsListManager::SetStringList("oneEmpty", {""});
  PrefsListManager::SetStringList("twoEmpty", {"", ""});
  // This run answers from its cache.
  EXPECT_THAT(PrefsListManager::GetStringList("comma"), ElementsAre("a,b"));
  Restart();
  // An empty text is still a stored value, so the key exists although its list has no elements.
  EXPECT_TRUE(PrefsListManager::HasKeyInt("empty"));
  EXPECT_THAT(PrefsListManager::GetIntList("empty"), IsEmpty());
  EXPECT_THAT(PrefsListManager::GetStringList("comma"), ElementsAre("a", "b"));
  EXPECT_THAT(PrefsListManager::GetStringList("oneEmpty"), IsEmpty());
  EXPECT_THAT(PrefsListManager::GetStringList("twoEmpty"), ElementsAre("", ""));
}

TEST_F(PrefsListManagerTest, AddAppendsToTheListOfAnEarlierRunAndSavesAtOnce) {
  PrefsListManager::SetIntList("CLEARED", {1010, 1020});
  Restart();
  // The restart emptied the cache, so the stored list has to be read before appending; otherwise
  // the saved text would be just "2011".
  PrefsListManager::AddIntToList("CLEARED", 2011);
  EXPECT_EQ(StoredText("CLEARED"), "1010,1020,2011");
  EXPECT_THAT(PrefsListManager::GetIntList("CLEARED"), ElementsAre(1010, 1020, 2011));

  // An absent key starts as an empty list, so no comma comes before the first element.
  PrefsListManager::AddStringToList("new", "first");
  PrefsListManager::AddBoolToList("flags", false);
  PrefsListManager::AddBoolToList("flags", true);
  EXPECT_EQ(StoredText("new"), "first");
  EXPECT_EQ(StoredText("flags"), "0,1");
}

TEST_F(PrefsListManagerTest, AStoredListIsReadOnceAndThenServedFromMemory) {
  PreferenceStore::I().SetString("list", "1,2");
  EXPECT_FALSE(PrefsListManager::HasKeyInt("other"));
  EXPECT_THAT(PrefsListManager::GetIntList("list"), ElementsAre(1, 2));
  // Writes past the cache straight into the store, so the getter still answers with 1 and 2.
  PreferenceStore::I().SetString("list", "9");
  EXPECT_THAT(PrefsListManager::GetIntList("list"), ElementsAre(1, 2));
  // An absent key is not cached: a later value is seen.
  EXPECT_THAT(PrefsListManager::GetIntList("later"), IsEmpty());
  PreferenceStore::I().SetString("later", "5");
  EXPECT_THAT(PrefsListManager::GetIntList("later"), ElementsAre(5));
}

TEST_F(PrefsListManagerTest, DeleteRemovesTheKeyAndIgnoresAbsentOnes) {
  PrefsListManager::SetIntList("list", {1});
  PrefsListManager::DeleteKeyInt("list");
  EXPECT_FALSE(PrefsListManager::HasKeyInt("list"));
  EXPECT_THAT(PrefsListManager::GetIntList("list"), IsEmpty());
  PrefsListManager::DeleteKeyInt("never");
  EXPECT_FALSE(PrefsListManager::HasKeyInt("never"));
  // The checks above could be answered from memory; after this only the store can tell whether the
  // key is gone.
  Restart();
  EXPECT_FALSE(PrefsListManager::HasKeyInt("list"));
  EXPECT_FALSE(StoredHasKey("list"));
}

}  // namespace
}  // namespace tw
