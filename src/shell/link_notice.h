#pragma once
// Telling the player when a link or the feedback mail could not be opened outside the game (no
// browser or mail program, no xdg-open): a message with the address, to copy by hand.
#include <string>
#include <string_view>

#include "platform/core/object.h"

namespace ks {

class LinkNotice : public Component {
  KS_COMPONENT(LinkNotice)
 public:
  /// The message's title, and its text for `address` (a "mailto:" address reads as the mail
  /// address alone).
  static constexpr std::string_view kTitle = "Could not open the link";
  static std::string MessageFor(std::string_view address);

  /// Each frame: one MessagePopup for every address the application could not open since the
  /// last frame (Application::TakeUnopened).
  void Update() override;
};

}  // namespace ks
