/*
 * Checks the cache that sits between single preference values and the preference store. Values
 * found or written are remembered, and written ones wait for the next save or restart before they
 * are persisted. To tell the layers apart, the tests write to the store directly, look at the
 * persisted state, or restart to empty the cache.
 */
#include "common/services/prefs_manager.h"

#include <string>

#include "common/services_fixture.h"

namespace tw {
namespace {

class PrefsManagerTest : public test::ServicesTest {};

TEST_F(PrefsManagerTest, ValuesSurviveARestart) {
  PrefsManager::SetInt("int", -42);
  PrefsManager::SetFloat("float", 0.1f);
  PrefsManager::SetDouble("double", 0.1);
  PrefsManager::SetString("string", "En");
  PrefsManager::SetBool("bool", false);
  Restart();
  // The defaults here and below differ from the stored values, so a lost key cannot pass
  // unnoticed.
  EXPECT_EQ(PrefsManager::GetInt("int", 0), -42);
  EXPECT_EQ(PrefsManager::GetFloat("float", 0), 0.1f);
  EXPECT_EQ(PrefsManager::GetDouble("double", 0), 0.1);
  EXPECT_EQ(PrefsManager::GetString("string", ""), "En");
  EXPECT_FALSE(PrefsManager::GetBool("bool", true));
  // Doubles and bools are kept in the store's own types.
  EXPECT_EQ(StoredText("double"), "0.1");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PreferenceStore::I().GetInt("bool", -1), 0);
}

TEST_F(PrefsManagerTest, SingleValuesWaitForTheNextSave) {
  PrefsManager::SetBool("IS_SE", false);
  EXPECT_FALSE(StoredHasKey("IS_SE"));
  PreferenceStore::I().Save();
  EXPECT_TRUE(StoredHasKey("IS_SE"));
}

TEST_F(PrefsManagerTest, AbsentKeyGivesTheDefaultEachTimeAndAWriteIsServedFromMemory) {
  EXPECT_TRUE(PrefsManager::GetBool("IS_VIBRATION", true));
  // Asking with the opposite default shows that the first default was not cached; if it had been,
  // this would be true.
  EXPECT_FALSE(PrefsManager::GetBool("IS_VIBRATION", false));
  EXPECT_FALSE(PrefsManager::HasKeyBool("IS_VIBRATION"));
  PrefsManager::SetBool("IS_VIBRATION", false);
  // The store is not asked again: a change behind the cache's back is not seen.
  PreferenceStore::I().SetInt("IS_VIBRATION", 1);
  EXPECT_FALSE(PrefsManager::GetBool("IS_VIBRATION", true));
}

TEST_F(PrefsManagerTest, StoredValuesAreReadOnce) {
  PreferenceStore::I().SetInt("n", 3);
  EXPECT_EQ(PrefsManager::GetInt("n", 0), 3);
  PreferenceStore::I().SetInt("n", 4);
  EXPECT_EQ(PrefsManager::GetInt("n", 0), 3);
}

TEST_F(PrefsManagerTest, StoredTextsThatDoNotFitTheType) {
  PreferenceStore::I().SetInt("two", 2);
  PreferenceStore::I().SetString("abc", "abc");
  PreferenceStore::I().SetString("spaced", " 2.5 ");
  // The key exists, so the default of true plays no part, and a stored 2 does not count as true.
  EXPECT_FALSE(PrefsManager::GetBool("two", true));
  // Unreadable text gives the caller's default, and the second default shows that the first one
  // was not remembered.
  EXPECT_EQ(PrefsManager::GetDouble("abc", 1.5), 1.5);
  EXPECT_EQ(PrefsManager::GetDouble("abc", 2.5), 2.5);
  EXPECT_EQ(PrefsManager::GetDouble("spaced", 0), 2.5);
  // A key of another store type reads as that type's default.
  EXPECT_EQ(PrefsManager::GetInt("abc", 9), 0);
  EXPECT_TRUE(PrefsManager::HasKeyInt("abc"));
}

TEST_F(PrefsManagerTest, DeleteRemovesFromCacheAndStore) {
  PrefsManager::SetString("LANGUAGE_SETTING", "Ja");
  PrefsManager::DeleteString("LANGUAGE_SETTING");
  EXPECT_FALSE(PrefsManager::HasKeyString("LANGUAGE_SETTING"));
  EXPECT_EQ(PrefsManager::GetString("LANGUAGE_SETTING", "none"), "none");
  PrefsManager::DeleteBool("never written");
  // Empties the cache, so the last check proves the removal from the store.
  Restart();
  EXPECT_FALSE(PrefsManager::HasKeyString("LANGUAGE_SETTING"));
}

}  // namespace
}  // namespace tw
