/*
 * Checks the text templates, the resettable run state and the address loading of MyConstants.
 * These values are process-wide statics, so what one test changes the next would see; the address
 * tests therefore run in a fixture that puts the old addresses back. LoadAddresses reads
 * config/addresses.json under a content folder, and LoadAddressOverrides then lays the player's
 * own addresses.json over the result. Both report failure through a false return and an error
 * text, and a refused file must leave the current addresses as they were.
 */
#include "data/my_constants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/strings_manager.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "test_world.h"

namespace {

using ks::MyConstants;
using ks::test::TempDir;

// The environment variable wins over the path built into the test program. It counts as set even
// when it is empty, and then an empty path is returned.
std::string ContentDir() {
  if (const char* dir = std::getenv("KITCHEN_SHIFT_CONTENT_DIR")) return dir;
  return KS_SOURCE_CONTENT_DIR;
}

TEST(MyConstants, FormatFillsNumberedPlaceholders) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // The number in braces picks the argument by position, counted from 0, so the last case prints
  // the second argument first. Elsewhere an argument may be text or a number: starShifts[1] and
  // starNames[1] fill in as "two" and "silver".
  const Case cases[] = {
      {MyConstants::Format(MyConstants::comboText, 3), "+3  COMBO"},
      {MyConstants::Format(MyConstants::starCardsText, 2, 5), "You have 2/5 cards"},
      {MyConstants::Format(MyConstants::starUnlockText, 12), "Complete level 12 to unlock"},
      {MyConstants::Format(MyConstants::starInfoMsg, MyConstants::starShifts[1],
                           MyConstants::starNames[1]),
       "Win two shifts of every level here for the silver star"},
      {MyConstants::Format(MyConstants::starCardsReceivedMsg, 0, 18), "Completed 0/18"},
      {MyConstants::Format(MyConstants::cupCakeInfoMsg, 7, MyConstants::MaxCupCakeCount),
       "You own 7/25 cupcakes"},
      {MyConstants::Format("{1} before {0}", "a", "b"), "b before a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected);
}

TEST(MyConstants, FormatThatDoesNotFitItsArgumentsIsLoggedNotThrown) {
  // The capture has to exist before the calls, since the count at the end is of the errors logged
  // while it is alive: one for each bad call.
  ks::log::Capture capture;
  // The template wants two arguments and gets one. The whole template comes back unfilled, so even
  // {0}, which has a value, stays as written.
  EXPECT_EQ(MyConstants::Format(MyConstants::starCardsText, 2), "You have {0}/{1} cards");
  EXPECT_EQ(MyConstants::Format("unclosed {0", 1), "unclosed {0");
  EXPECT_EQ(capture.Count(ks::log::Level::Error), 2u);
}

TEST(MyConstants, LevelLabelIsLevelBlankId) {
  EXPECT_EQ(MyConstants::LevelLabel(12), "Level 12");
  EXPECT_EQ(MyConstants::LevelLabel(7), "Level 7");
}

TEST(MyConstants, KitchenNamesAreTheGameplaySceneNames) {
  // Each kitchen name has to equal its scene name in StringsManager, so a rename on one side alone
  // fails here.
  EXPECT_EQ(MyConstants::DonutGP, ks::StringsManager::donutGPScene);
  EXPECT_EQ(MyConstants::BurgerGP, ks::StringsManager::burgerGPScene);
  EXPECT_EQ(MyConstants::BreakfastGP, ks::StringsManager::breakfastGPScene);
  EXPECT_EQ(MyConstants::SteakGP, ks::StringsManager::steakGPScene);
}

TEST(MyConstants, YellowBandBoundIsTheSinglePrecisionValue) {
  // The patience colour compares against the float, so 0.3 as a double must not creep in.
  EXPECT_EQ(MyConstants::YellowPt, 0.300000012f);
  // The yellow bound has to stay below the green one, or the patience bands would be out of order.
  EXPECT_LT(MyConstants::YellowPt, MyConstants::GreenPt);
}

TEST(MyConstants, ResetRuntimeStatePutsBackTheStartValues) {
  // Each of these is moved off its start value first, so a reset that forgets one of them is
  // caught below.
  MyConstants::CurrentLevelNo = 9;
  MyConstants::StoreId = 3;
  MyConstants::customerTimerMultiplier = 0.0f;
  MyConstants::gameplayTimerMultiplier = 0.0f;
  MyConstants::stopBurnTimer = true;
  MyConstants::stopCustomerGeneration = true;
  MyConstants::lastLevelWasFailed = true;
  MyConstants::ResetRuntimeState();
  EXPECT_EQ(MyConstants::CountryId, 1);
  EXPECT_EQ(MyConstants::CurrentLevelNo, 1);
  EXPECT_EQ(MyConstants::StoreId, 1);
  EXPECT_EQ(MyConstants::customerTimerMultiplier, 1.0f);
  EXPECT_EQ(MyConstants::gameplayTimerMultiplier, 1.0f);
  EXPECT_FALSE(MyConstants::stopBurnTimer);
  EXPECT_FALSE(MyConstants::stopCustomerGeneration);
  EXPECT_FALSE(MyConstants::lastLevelWasFailed);
}

// Keeps the process-wide addresses as they were before each test.
class MyConstantsAddresses : public ::testing::Test {
 protected:
  void SetUp() override { Save(); }
  // GoogleTest runs this even after a failed ASSERT has ended the test body early, so the
  // addresses are restored in that case too.
  void TearDown() override {
    MyConstants::RATE_APP_URL = saved_[0];
    MyConstants::MORE_APP_URL = saved_[1];
    MyConstants::PRIVACY_URL = saved_[2];
    MyConstants::SERVER_URL = saved_[3];
    MyConstants::EMAIL = saved_[4];
    MyConstants::PROBE_URL = saved_[5];
    MyConstants::REMOTE_SETTINGS_URL = saved_[6];
    MyConstants::ANALYTICS_URL = saved_[7];
  }
  void Save() {
    // The order here is the index order TearDown reads: slot 0 is RATE_APP_URL and slot 7 is
    // ANALYTICS_URL. A new address needs a slot in both lists and a larger array.
    saved_ = {MyConstants::RATE_APP_URL,        MyConstants::MORE_APP_URL, MyConstants::PRIVACY_URL,
              MyConstants::SERVER_URL,          MyConstants::EMAIL,        MyConstants::PROBE_URL,
              MyConstants::REMOTE_SETTINGS_URL, MyConstants::ANALYTICS_URL};
  }
  std::array<std::string, 8> saved_;
};

TEST_F(MyConstantsAddresses, ShippedFileLoads) {
  std::string error;
  // The checks below read what this call loaded, so the test stops here on failure and prints the
  // loader's own error.
  ASSERT_TRUE(MyConstants::LoadAddresses(ContentDir(), &error)) << error;
  EXPECT_TRUE(MyConstants::SERVER_URL.ends_with("/Tavlora/sample.json"));
  EXPECT_FALSE(MyConstants::RATE_APP_URL.empty());
  EXPECT_FALSE(MyConstants::MORE_APP_URL.empty());
  EXPECT_FALSE(MyConstants::PRIVACY_URL.empty());
  EXPECT_FALSE(MyConstants::EMAIL.empty());
  // The connectivity watch is on in the shipped game.
  EXPECT_TRUE(MyConstants::PROBE_URL.starts_with("https://")) << MyConstants::PROBE_URL;
}

TEST_F(MyConstantsAddresses, ThePlayersFileReplacesTheNetworkAddresses) {
  std::string error;
  ASSERT_TRUE(MyConstants::LoadAddresses(ContentDir(), &error)) << error;
  // Taken after the shipped file has loaded and before any override, to show later that a field
  // the player's file leaves out keeps its shipped value.
  const std::string shippedRemote = MyConstants::REMOTE_SETTINGS_URL;
  TempDir dir;
  EXPECT_TRUE(MyConstants::LoadAddressOverrides(dir.path(), &error));  // no file: no change
  ASSERT_TRUE(
      ks::files::WriteAllAtomic(dir.File("addresses.json"),
                                R"({"PROBE_URL": "", "ANALYTICS_URL": "http://127.0.0.1:9/collect",
          "SERVER_URL": "http://127.0.0.1:9/Tavlora/sample.json"})"));
  ASSERT_TRUE(MyConstants::LoadAddressOverrides(dir.path(), &error)) << error;
  // An empty text is a value of its own and replaces the shipped address; only a field that is
  // absent leaves it alone.
  EXPECT_EQ(MyConstants::PROBE_URL, "");
  EXPECT_EQ(MyConstants::ANALYTICS_URL, "http://127.0.0.1:9/collect");
  EXPECT_EQ(MyConstants::SERVER_URL, "http://127.0.0.1:9/Tavlora/sample.json");
  EXPECT_EQ(MyConstants::REMOTE_SETTINGS_URL, shippedRemote);
  // An empty SERVER_URL turns the version check off, as README says; the rest of the file
  // still applies.
  ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("addresses.json"),
                                        R"({"SERVER_URL": "", "PROBE_URL": ""})"));
  // The first override already emptied PROBE_URL. Without a new non-empty value here, the last
  // check would pass even if the second file's PROBE_URL were ignored.
  MyConstants::PROBE_URL = "shipped";
  ASSERT_TRUE(MyConstants::LoadAddressOverrides(dir.path(), &error)) << error;
  EXPECT_EQ(MyConstants::SERVER_URL, "");
  EXPECT_EQ(MyConstants::PROBE_URL, "");
}

TEST_F(MyConstantsAddresses, ABadNetworkAddressNamesTheFileAndFieldAndChangesNothing) {
  MyConstants::PROBE_URL = "before";
  // In order: a scheme other than http or https, a number where text belongs, a field the player's
  // file may not set although the shipped file carries it, a web address with the wrong path, and
  // a path with no scheme or host.
  const char* cases[] = {R"({"PROBE_URL": "ftp://x/204"})", R"({"ANALYTICS_URL": 7})",
                         R"({"EMAIL": "a@b"})", R"({"SERVER_URL": "https://x/other.json"})",
                         R"({"SERVER_URL": "/x/Tavlora/sample.json"})"};
  for (const char* contents : cases) {
    SCOPED_TRACE(contents);
    TempDir dir;
    ASSERT_TRUE(ks::files::WriteAllAtomic(dir.File("addresses.json"), contents));
    ks::log::Capture capture;
    std::string error;
    EXPECT_FALSE(MyConstants::LoadAddressOverrides(dir.path(), &error));
    EXPECT_NE(error.find(dir.File("addresses.json")), std::string::npos) << error;
    EXPECT_NE(error.find("field"), std::string::npos) << error;
    // Still the value set before the loop, so no refused file has touched it.
    EXPECT_EQ(MyConstants::PROBE_URL, "before");
  }
  // The shipped file is held to the same rule.
  TempDir content;
  // The other fields hold values the loader accepts, so PROBE_URL, which has no scheme, is the one
  // reason for the refusal.
  ASSERT_TRUE(ks::files::WriteAllAtomic(
      content.File("config/addresses.json"),
      R"({"RATE_APP_URL": "", "MORE_APP_URL": "", "PRIVACY_URL": "", "EMAIL": "",
          "SERVER_URL": "https://x/Tavlora/sample.json", "PROBE_URL": "generate_204"})"));
  std::string error;
  EXPECT_FALSE(MyConstants::LoadAddresses(content.path(), &error));
  EXPECT_NE(error.find("field 'PROBE_URL'"), std::string::npos) << error;
}

TEST_F(MyConstantsAddresses, BadFileNamesFileAndFieldAndChangesNothing) {
  // Four valid fields without the surrounding braces, so that a case can append its own
  // SERVER_URL, or leave it out to get the "missing" error. They also cover the accepted page
  // schemes: https, mailto and http.
  const std::string good =
      R"("RATE_APP_URL": "https://r.invalid/", "MORE_APP_URL": "mailto:m@x.invalid", )"
      R"("PRIVACY_URL": "http://p.invalid/", "EMAIL": "e")";
  struct Case {
    std::string contents;  // empty: no file at all
    const char* mentions;
  };
  // The cases go from the file as a whole to single fields: unreadable, not JSON, not an object at
  // the top, then missing, mistyped or unacceptable values. The last one misspells a field name
  // next to otherwise valid fields, which shows that an unknown name is refused and not skipped.
  const Case cases[] = {
      {"", "cannot be read"},
      {"{ not json", "bad JSON"},
      {"[]", "top level"},
      {"{" + good + "}", "field 'SERVER_URL': missing"},
      {"{" + good + R"(, "SERVER_URL": 5})", "field 'SERVER_URL': expected text"},
      {"{" + good + R"(, "SERVER_URL": "https://x.invalid/other.json"})", "field 'SERVER_URL'"},
      // Only a web address: a path alone would fail every version check in the HTTP client.
      {"{" + good + R"(, "SERVER_URL": "/x/Tavlora/sample.json"})",
       "field 'SERVER_URL': expected an http or https address"},
      // The pages the game opens: never a file or a local program.
      {R"({"RATE_APP_URL": "file:///etc/passwd", "MORE_APP_URL": "", "PRIVACY_URL": "", )"
       R"("EMAIL": "", "SERVER_URL": "https://x.invalid/Tavlora/sample.json"})",
       "field 'RATE_APP_URL': expected an http, https or mailto: address"},
      {R"({"RATE_APP_URL": "", "MORE_APP_URL": "/usr/bin/xterm", "PRIVACY_URL": "", )"
       R"("EMAIL": "", "SERVER_URL": "https://x.invalid/Tavlora/sample.json"})",
       "field 'MORE_APP_URL'"},
      {R"({"RATE_APP_URL": "", "MORE_APP_URL": "", "PRIVACY_URL": "javascript:void", )"
       R"("EMAIL": "", "SERVER_URL": "https://x.invalid/Tavlora/sample.json"})",
       "field 'PRIVACY_URL'"},
      {"{" + good + R"(, "SERVER_URL": "https://x.invalid/Tavlora/sample.json", "EMIAL": ""})",
       "unknown field 'EMIAL'"},
  };
  // Several cases carry a valid RATE_APP_URL beside a bad SERVER_URL. If the loader stored fields
  // as it read them, RATE_APP_URL would no longer be "before" after such a case.
  MyConstants::RATE_APP_URL = "before";
  MyConstants::SERVER_URL = "before";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    // A new folder for each case, so the file of an earlier case can't be read by a later one.
    TempDir dir;
    const std::string file = dir.File("config/addresses.json");
    // With empty contents nothing is written, and the path stays without a file to reach the
    // "cannot be read" error.
    if (!c.contents.empty()) {
      ASSERT_TRUE(ks::files::WriteAllAtomic(file, c.contents));
    }
    ks::log::Capture capture;
    std::string error;
    EXPECT_FALSE(MyConstants::LoadAddresses(dir.path(), &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The failure is logged as an error as well as returned, and both texts name the file.
    EXPECT_TRUE(capture.Contains(ks::log::Level::Error, file));
    EXPECT_EQ(MyConstants::RATE_APP_URL, "before");
    EXPECT_EQ(MyConstants::SERVER_URL, "before");
  }
}

// With its query the address ends in "?v=2", so comparing the end of the whole text with the
// required path would refuse it. The query is left out of the check but kept in the stored
// address. The file also shows that plain http, a port and empty page addresses are accepted.
TEST_F(MyConstantsAddresses, ServerPathIsCheckedWithoutItsQuery) {
  TempDir dir;
  ASSERT_TRUE(ks::files::WriteAllAtomic(
      dir.File("config/addresses.json"),
      R"({"RATE_APP_URL": "", "MORE_APP_URL": "", "PRIVACY_URL": "", "EMAIL": "",
          "SERVER_URL": "http://127.0.0.1:8000/Tavlora/sample.json?v=2"})"));
  std::string error;
  EXPECT_TRUE(MyConstants::LoadAddresses(dir.path(), &error)) << error;
  EXPECT_EQ(MyConstants::SERVER_URL, "http://127.0.0.1:8000/Tavlora/sample.json?v=2");
  EXPECT_EQ(MyConstants::EMAIL, "");
}

}  // namespace
