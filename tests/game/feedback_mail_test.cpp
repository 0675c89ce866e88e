// The feedback mail: the escaping of its body, the facts block below the player's text, and
// the form that sends it with the subject its drop-down shows.
#include "game/feedback_mail.h"

#include <gtest/gtest.h>

#include "data/my_constants.h"
#include "platform/core/application.h"
#include "platform/presentation/presentation.h"
#include "platform/presentation/ui.h"
#include "process_state.h"
#include "test_world.h"

namespace ks {
namespace {

// What a mail program makes of a percent-escaped query value.
std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must lie inside the string: for "%41" at i = 0 the test is 2 < 3. A percent
    // sign too near the end is copied as it is.
    if (s[i] == '%' && i + 2 < s.size()) {
      // Base 16 turns "C3" into 195, and the cast keeps that as one raw byte, so UTF-8 sequences
      // come back byte by byte.
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      // A plus sign stays a plus sign here, so an escaper that wrote blanks as "+" would fail the
      // round trip below.
      out += s[i];
    }
  }
  return out;
}

TEST(MyEscapeURL, SpacesAreTwentyAndNoLiteralPlusRemains) {
  struct Case {
    std::string text, escaped;
  };
  const std::vector<Case> cases = {
      {"a b", "a%20b"},
      {"1+1=2", "1%2B1%3D2"},
      {"line\nbreak", "line%0Abreak"},
      {"crlf\r\nend", "crlf%0D%0Aend"},
      {" + ", "%20%2B%20"},
      {"keep-these_.*", "keep-these_.*"},
      {"?&#%/@:", "%3F%26%23%25%2F%40%3A"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string escaped = MyEscapeURL(c.text);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(escaped.find('+'), std::string::npos);
    EXPECT_EQ(escaped.find(' '), std::string::npos);
    EXPECT_EQ(PercentDecode(escaped), c.text);
  }
}

TEST(FeedbackMailBody, ThePlayersTextThenTheFactsNotToBeChanged) {
  DeviceInfo device{"kitchen-pc", "ACME Box 3",
                    "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64", "1920 x 1080 @ 60Hz",
                    15872};
  const std::string body = FeedbackMailBody("Hi there+1\nline two", "0.1.0", device);
  EXPECT_EQ(body,
            "Hi there+1\nline two\n\n\n\n________\n\nPlease Do Not Modify This\n\nVersion: 0.1.0"
            "\n\nDevice Name: kitchen-pc\n\nModel: ACME Box 3\n\nOS: Debian GNU/Linux 12 "
            "(bookworm), Linux 6.1.0 x86_64\n\nResolution: 1920 x 1080 @ 60Hz\n\nRAM: 15872"
            "\n\n________");
  // The body is escaped by the caller before the URL is put together, as the form also does, so
  // its line breaks appear as %0A.
  EXPECT_EQ(FeedbackMailUrl("support@example.invalid", "Bug Report", MyEscapeURL(body)),
            "mailto:support@example.invalid?subject=Bug Report&body="
            "Hi%20there%2B1%0Aline%20two%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20Modify%20"
            "This%0A%0AVersion%3A%200.1.0%0A%0ADevice%20Name%3A%20kitchen-pc%0A%0AModel%3A%20"
            "ACME%20Box%203%0A%0AOS%3A%20Debian%20GNU%2FLinux%2012%20%28bookworm%29%2C%20Linux"
            "%206.1.0%20x86_64%0A%0AResolution%3A%201920%20x%201080%20%40%2060Hz%0A%0ARAM%3A%20"
            "15872%0A%0A________");
}

// Wires a form to a drop-down and an input field in a fresh world, with a recorder in place of the
// real URL opener, so tests can read the mail URL that SendEmail would open.
class FeedbackFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProcessState();
    // EMAIL is static and outlives the test, so the old value is kept here and put back in
    // TearDown.
    savedEmail_ = MyConstants::EMAIL;
    MyConstants::EMAIL = "help@kitchen.invalid";
    presentation::Install(w);
    Application& app = Application::Of(w);
    // The fixture shares ownership of the recorder, which lets it read the URLs after the
    // application has used them.
    app.SetUrlOpener(opened);
    app.SetVersion("2.3.4");
    app.SetDevice({"pc", "box", "os", "800 x 600 @ 75Hz", 2048});
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    subjects = w.CreateObject("Subjects", canvas)->AddComponent<Dropdown>();
    subjects->AddOptions({"Feedback", "Bug Report", "Idea"});
    input = w.CreateObject("Input", canvas)->AddComponent<InputField>();
    form = w.CreateObject("Form", canvas)->AddComponent<FeedbackForm>();
    form->feedbackDropdown = subjects;
    form->feedbackInput = input;
  }
  void TearDown() override { MyConstants::EMAIL = savedEmail_; }

  std::string SubjectOfLastMail() const {
    // Needs at least one recorded URL, since back() on an empty list is undefined; call it only
    // after a send.
    const std::string& url = opened->opened().back();
    // Nine is the length of "?subject=". With the address used here the marker starts at 27, so
    // the subject starts at 36; for "Idea" the body marker is at 40 and four characters are taken.
    const auto from = url.find("?subject=") + 9;
    return url.substr(from, url.find("&body=") - from);
  }

  test::TestWorld tw;
  // Must stay declared after tw, because members are initialised in declaration order and this
  // reference comes from it.
  World& w = tw.world();
  std::shared_ptr<RecordingUrlOpener> opened = std::make_shared<RecordingUrlOpener>();
  Dropdown* subjects = nullptr;
  InputField* input = nullptr;
  FeedbackForm* form = nullptr;

 private:
  std::string savedEmail_;
};

TEST_F(FeedbackFormTest, TheDropDownsSelectionIsTheSubjectOfTheNextMail) {
  input->SetText("Love it");
  form->SendEmail();
  ASSERT_EQ(opened->opened().size(), 1u);
  EXPECT_EQ(SubjectOfLastMail(), "Feedback");  // untouched: the option shown at that moment
  // rfind with position 0 can match only at the start, so a result of 0 means the URL begins with
  // this text.
  EXPECT_EQ(opened->opened()[0].rfind("mailto:help@kitchen.invalid?subject=Feedback&body=Love%20it"
                                      "%0A%0A%0A%0A________",
                                      0),
            0u);
  EXPECT_NE(opened->opened()[0].find("Version%3A%202.3.4%0A%0ADevice%20Name%3A%20pc"),
            std::string::npos);
  EXPECT_NE(
      opened->opened()[0].find("Resolution%3A%20800%20x%20600%20%40%2075Hz%0A%0ARAM%3A%202048"),
      std::string::npos);

  // The index counts from zero, so 2 picks "Idea". Nothing else is told to the form: the next send
  // has to pick up the new choice.
  subjects->SetValue(2);
  form->SendEmail();
  EXPECT_EQ(SubjectOfLastMail(), "Idea");
  EXPECT_EQ(form->feedbackSubject, "Idea");
  EXPECT_EQ(form->feedbackEmail, "help@kitchen.invalid");
  // The form keeps the body in escaped form. "Love it" is still in it because the first send left
  // the input field untouched.
  EXPECT_EQ(form->feedbackBody,
            MyEscapeURL(FeedbackMailBody("Love it", "2.3.4", Application::Of(w).device())));
}

TEST_F(FeedbackFormTest, WithoutOptionsOrTextTheMailStillOpens) {
  subjects->ClearOptions();
  // With an empty reference there is no player's text, so the body starts directly with the four
  // line breaks that come before the facts block.
  form->feedbackInput = Ref<InputField>();
  form->SendEmail();
  ASSERT_EQ(opened->opened().size(), 1u);
  EXPECT_EQ(opened->opened()[0].rfind("mailto:help@kitchen.invalid?subject=&body=%0A%0A%0A%0A", 0),
            0u);
}

}  // namespace
}  // namespace ks
