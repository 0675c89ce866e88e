// A link or the feedback mail that cannot be opened here (no xdg-open, no browser or mail
// program) is told to the player on screen, with the address to copy, once.
#include "shell/link_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/core/application.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/ui.h"
#include "shell/message_popup.h"
#include "test_world.h"

namespace ks {
namespace {

std::string PopupTexts(World& world) {
  std::string all;
  for (MessagePopup* p : world.FindObjectsOfType<MessagePopup>())
    for (Text* t : p->gameObject().GetComponentsInChildren<Text>())
      all += t->text + "\n";
  return all;
}

TEST(LinkNotice, AnAddressThatCannotOpenIsShownToCopyOnce) {
  test::TestWorld tw;
  presentation::Install(tw.world());
  tw.UseContent();
  ASSERT_TRUE(tw.LoadScene("MainMenu"));
  tw.world().CreateObject("Boot")->AddComponent<LinkNotice>();
  Application& app = Application::Of(tw.world());
  // The opener names a program that does not exist, so both OpenURL calls below fail the same way
  // whatever the machine has installed.
  app.SetUrlOpener(std::make_shared<DesktopUrlOpener>("kitchen-shift-no-such-opener"));
  tw.Frames(1);
  EXPECT_TRUE(tw.world().FindObjectsOfType<MessagePopup>().empty()) << "nothing to tell yet";

  EXPECT_FALSE(app.OpenURL("https://example.invalid/kitchen-shift/privacy"));
  tw.Frames(1);
  std::string texts = PopupTexts(tw.world());
  EXPECT_NE(texts.find(LinkNotice::kTitle), std::string::npos) << texts;
  EXPECT_NE(texts.find("https://example.invalid/kitchen-shift/privacy"), std::string::npos)
      << texts;
  // Extra frames give a repeated notice time to appear; a second popup would make the count 2.
  tw.Frames(3);
  EXPECT_EQ(tw.world().FindObjectsOfType<MessagePopup>().size(), 1u) << "told once";

  // The first popup has to go before the mail case, since PopupTexts gathers every live popup and
  // would mix the two messages.
  ASSERT_TRUE(tw.Tap("MessagePopup/Dim/Panel/OkButton"));
  tw.Frames(1);
  EXPECT_FALSE(app.OpenURL("mailto:support@example.invalid?subject=Kitchen%20Shift&body=Hi"));
  tw.Frames(1);
  texts = PopupTexts(tw.world());
  EXPECT_NE(texts.find("mail program"), std::string::npos) << texts;
  // The newlines on both sides fail the match if "mailto:" or the "?subject=" part is still
  // attached to the address.
  EXPECT_NE(texts.find("\nsupport@example.invalid\n"), std::string::npos)
      << "the mail address alone, to copy: " << texts;
}

}  // namespace
}  // namespace ks
