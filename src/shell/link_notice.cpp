/*
 * Shows a message popup with the address for each link or mail the application failed to open.
 * Update takes the failed addresses and MessageFor words the text for each.
 */
#include "shell/link_notice.h"

#include "platform/core/application.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "shell/message_popup.h"

namespace ks {

KS_REGISTER_COMPONENT(LinkNotice);

std::string LinkNotice::MessageFor(std::string_view address) {
  constexpr std::string_view kMail = "mailto:";
  if (address.starts_with(kMail)) {
    std::string_view to = address.substr(kMail.size());
    // Drops the mail's subject and other fields: "mailto:x?subject=Hi" leaves x. Without a '?' the
    // whole rest is kept.
    to = to.substr(0, to.find('?'));
    return "No mail program could be started here. Write to this address:\n" + std::string(to);
  }
  return "No web browser could be started here. Copy this address into one:\n" +
         std::string(address);
}

void LinkNotice::Update() {
  for (const std::string& address : Application::Of(world()).TakeUnopened()) {
    // Over the scenes that follow too, like the save's message, until its OK closes it.
    if (MessagePopup* popup = MessagePopup::Show(world(), kTitle, MessageFor(address)))
      world().KeepAlive(&popup->gameObject());
  }
}

}  // namespace ks
