#pragma once
// The feedback mail: the player's text, a block of facts about the game and the device below a
// line asking not to change it, escaped and opened as a "mailto:" address in the mail program.
// The main menu's feedback form and the map's support tab both send it (FeedbackForm is the
// form as a component of its own).
#include <string>
#include <string_view>

#include "platform/base/device_info.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class Dropdown;
class InputField;
class World;

/// Escapes `text` for a URL query: form-style percent-escaping of its UTF-8 bytes (letters,
/// digits and "*-._" stay, a space becomes "+", every other byte "%XX" in upper-case hex), then
/// every "+" becomes "%20". A "+" the player typed was already "%2B", so it stays a plus sign;
/// no literal "+" is left.
std::string MyEscapeURL(std::string_view text);

/// The body before escaping: the player's text, then the facts block (version, device name,
/// model, operating system, resolution, memory in MB) between two rules.
std::string FeedbackMailBody(std::string_view playerText, std::string_view version,
                             const DeviceInfo& device);

/// "mailto:" + address + "?subject=" + subject + "&body=" + escaped body. The subject is used as
/// it is (the designer's subjects are plain words).
std::string FeedbackMailUrl(std::string_view address, std::string_view subject,
                            std::string_view escapedBody);

/// The text of the drop-down's selected option; empty without a drop-down or options.
std::string FeedbackSubjectOf(const Dropdown* subjects);

/// One mail as the form sends it.
struct FeedbackMail {
  std::string email;    ///< the support address (MyConstants::EMAIL)
  std::string subject;  ///< the text of the drop-down option selected when it is sent
  std::string body;     ///< the escaped body

  /// The mail of this form now: the support address, the subject the drop-down shows (empty
  /// without a drop-down or options), the input's text (empty without one) with the facts of
  /// `world`'s application and device.
  static FeedbackMail Compose(World& world, const Dropdown* subjects, const InputField* input);
  std::string Url() const { return FeedbackMailUrl(email, subject, body); }
  /// Opens the mail in the mail program (Application::OpenURL); false when it could not be
  /// handed over.
  bool Open(World& world) const;
};

/// A feedback form: a drop-down of subjects and a text field. `SendEmail` plays the tap sound
/// and opens the mail; the last mail composed stays readable (feedbackSubject, feedbackBody).
class FeedbackForm : public Component {
  KS_COMPONENT(FeedbackForm)
 public:
  Ref<Dropdown> feedbackDropdown;
  Ref<InputField> feedbackInput;
  std::string feedbackEmail;
  std::string feedbackSubject;
  std::string feedbackBody;

  void SendEmail();
  /// The subject follows the drop-down's selection.
  void DropDownValueChanged();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
