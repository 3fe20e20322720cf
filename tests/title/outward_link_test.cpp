/*
 * Checks which link addresses may be opened, using real files in a temporary folder.
 * OutwardLink::Resolve turns an address into a URL, or into an empty string when it refuses it,
 * and IsOpenable judges a finished URL. TitleLinkSettings::Load is tried on a file with one usable
 * entry and two bad ones, then on text that does not parse. The fixture lays out the folder before
 * each test and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "title/outward_link.h"
#include "title/title_link_settings.h"

namespace tw {
namespace {

class OutwardLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root / "data" / "privacy");
    std::ofstream(root / "data" / "privacy" / "privacy.html") << "<p>ours</p>";
    // Really exists beside the data folder, so a refusal is due to where it lies and not to a
    // missing file.
    std::ofstream(root / "outside.html") << "<p>not ours</p>";
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path Data() const { return root / "data"; }
  std::filesystem::path root = test::MakeTempDir("tw-links");
};

TEST_F(OutwardLinkTest, OnlyHttpsAndOurOwnPagesResolve) {
  struct Case {
    const char* address;
    bool opens;
  };
  // "privacy/../../outside.html" starts in an allowed folder and climbs two levels, from
  // data/privacy to the root, where the file exists. "privacy" exists too, but is a folder and not
  // a page.
  const Case cases[] = {
      {.address = "https://example.org/apps", .opens = true},
      {.address = "HTTPS://example.org", .opens = true},
      {.address = "privacy/privacy.html", .opens = true},
      {.address = "", .opens = false},
      {.address = "http://example.org", .opens = false},
      {.address = "https://", .opens = false},
      {.address = "https://example.org/a b", .opens = false},
      {.address = "javascript:alert(1)", .opens = false},
      {.address = "file:///etc/passwd", .opens = false},
      {.address = "../outside.html", .opens = false},
      {.address = "privacy/../../outside.html", .opens = false},
      {.address = "privacy/missing.html", .opens = false},
      {.address = "privacy", .opens = false},
  };
  for (const Case& c : cases) {
    const std::string url = OutwardLink::Resolve(c.address, Data());
    EXPECT_EQ(!url.empty(), c.opens) << c.address << " -> " << url;
    if (!url.empty()) {
      EXPECT_TRUE(OutwardLink::IsOpenable(url, Data())) << url;
    }
  }
  // rfind from position 0 can match only at the start, so a result of 0 means the URL has this
  // prefix.
  EXPECT_EQ(OutwardLink::Resolve("privacy/privacy.html", Data()).rfind("file:///", 0), 0u);
}

TEST_F(OutwardLinkTest, AFileAddressOutsideTheDataFolderIsNeverOpened) {
  // In the third address "relative" stands where a file URL has its host, so it names no absolute
  // local path.
  for (std::string url : {"file://" + (root / "outside.html").string(),
                          "file://" + (Data() / "privacy" / ".." / ".." / "outside.html").string(),
                          std::string("file://relative/privacy.html"), std::string("ftp://x")}) {
    EXPECT_FALSE(OutwardLink::IsOpenable(url, Data())) << url;
  }
}

TEST_F(OutwardLinkTest, SettingsFileNamesWhatIsWrongAndKeepsTheRest) {
  std::filesystem::create_directories(Data() / "links");
  // The temporary stream closes at the end of the statement, so the text is written out before
  // Load reads it.
  std::ofstream(Data() / TitleLinkSettings::FILE_NAME)
      << R"({"POLICY_URL": "privacy/privacy.html", "RECOMMEND_APP_URL": 7,
             "TWITTER_URL": "http://plain.example"})";
  const TitleLinkSettings links = TitleLinkSettings::Load(Data());
  EXPECT_NE(links.POLICY_URL.find("privacy.html"), std::string::npos);
  EXPECT_TRUE(links.RECOMMEND_APP_URL.empty());
  EXPECT_TRUE(links.TWITTER_URL.empty());

  // Opening for output truncates the file, so nothing of the good entry is left to be found.
  std::ofstream(Data() / TitleLinkSettings::FILE_NAME) << "{ broken";
  const TitleLinkSettings broken = TitleLinkSettings::Load(Data());
  EXPECT_TRUE(broken.POLICY_URL.empty());
}

}  // namespace
}  // namespace tw
