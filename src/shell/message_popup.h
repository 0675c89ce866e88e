#pragma once
// A plain message for the player over whatever scene is showing: a title, a few lines of text
// and an OK button that closes it. The look is the template content/templates/MessagePopup.json.
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace ks {

class Text;
class World;

class MessagePopup : public Component {
  KS_COMPONENT(MessagePopup)
 public:
  /// The template the popup is copied from.
  static constexpr std::string_view kTemplate = "MessagePopup";

  Ref<Text> titleText;
  Ref<Text> messageText;

  /// A copy of the template on top of the current scene showing `title` and `message` ("\n"
  /// breaks a line). Null, with an error in the log, when the template cannot be copied.
  static MessagePopup* Show(World& world, std::string_view title, std::string_view message);

  /// The OK button: the popup goes.
  void Close();

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
};

}  // namespace ks
