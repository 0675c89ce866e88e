/*
 * Builds a "mailto:" address from the form's controls and hands it to the application. Compose
 * collects the parts, Url joins them and Open passes the result on. The body is escaped whole
 * before it is joined: escaping the finished address would also turn its own "?", "&" and "=" into
 * "%XX". FeedbackForm keeps the parts of the last mail in its fields.
 */
#include "game/feedback_mail.h"

#include "data/my_constants.h"
#include "game/services.h"
#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

namespace {

bool StaysAsItIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

// Form-style escaping: a space is "+", everything else not kept is "%XX".
std::string FormEscape(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three characters per byte is the worst case, so the string never grows again.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, because a byte above 0x7F could be negative as a char and index outside kHex. For
    // 0xE9, c >> 4 is 14 and c & 0x0F is 9, which gives "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (StaysAsItIs(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace

std::string FeedbackSubjectOf(const Dropdown* subjects) {
  if (!subjects) return {};
  const int value = subjects->value();
  // An empty option list ends here too: with size 0, no value passes both tests.
  if (value < 0 || value >= static_cast<int>(subjects->options.size())) return {};
  return subjects->options[static_cast<size_t>(value)].text;
}

std::string MyEscapeURL(std::string_view text) {
  const std::string form = FormEscape(text);
  std::string out;
  out.reserve(form.size() + form.size() / 2);
  for (char c : form) {
    // Each "+" left in form stands for a space: "a +b" arrives as "a+%2Bb" and leaves as
    // "a%20%2Bb".
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

std::string FeedbackMailBody(std::string_view playerText, std::string_view version,
                             const DeviceInfo& device) {
  std::string body(playerText);
  body += "\n\n\n\n________\n\nPlease Do Not Modify This\n\nVersion: ";
  body += version;
  body += "\n\nDevice Name: ";
  body += device.deviceName;
  body += "\n\nModel: ";
  body += device.model;
  body += "\n\nOS: ";
  body += device.operatingSystem;
  body += "\n\nResolution: ";
  body += device.resolution;
  body += "\n\nRAM: ";
  body += std::to_string(device.memoryMb);
  body += "\n\n________";
  return body;
}

std::string FeedbackMailUrl(std::string_view address, std::string_view subject,
                            std::string_view escapedBody) {
  std::string url = "mailto:";
  url += address;
  url += "?subject=";
  url += subject;
  url += "&body=";
  url += escapedBody;
  return url;
}

FeedbackMail FeedbackMail::Compose(World& world, const Dropdown* subjects,
                                   const InputField* input) {
  const Application& app = Application::Of(world);
  FeedbackMail mail;
  mail.email = MyConstants::EMAIL;
  mail.subject = FeedbackSubjectOf(subjects);
  // The view of the input's text is used within this one expression, so it stays valid even if
  // text() returns a temporary.
  mail.body = MyEscapeURL(FeedbackMailBody(
      input ? std::string_view(input->text()) : std::string_view(), app.version(), app.device()));
  return mail;
}

bool FeedbackMail::Open(World& world) const {
  return Application::Of(world).OpenURL(Url());
}

void FeedbackForm::SendEmail() {
  GameServices::Of(world()).sound->PlayTapSound();
  // Composed afresh from the controls at each tap; the subject DropDownValueChanged stored is
  // overwritten, not read.
  FeedbackMail mail = FeedbackMail::Compose(world(), feedbackDropdown.get(), feedbackInput.get());
  feedbackEmail = mail.email;
  feedbackSubject = mail.subject;
  feedbackBody = mail.body;
  // Opened after the fields are filled, so they hold the mail even when Open returns false.
  mail.Open(world());
}

void FeedbackForm::DropDownValueChanged() {
  feedbackSubject = FeedbackSubjectOf(feedbackDropdown.get());
}

void FeedbackForm::DeclareFields(FieldVisitor& v) {
  v("feedbackDropdown", feedbackDropdown);
  v("feedbackInput", feedbackInput);
  v("feedbackEmail", feedbackEmail);
  v("feedbackSubject", feedbackSubject);
  v("feedbackBody", feedbackBody);
}

void FeedbackForm::DeclareMethods(MethodTable& t) {
  t.Add("SendEmail", [this] { SendEmail(); });
  t.Add("DropDownValueChanged", [this] { DropDownValueChanged(); });
  t.Add("ResetFeedback", [] {});
}

KS_REGISTER_COMPONENT(FeedbackForm);

}  // namespace ks
