/*
 * Copies a template object into the world, writes the two texts into it and hands back its
 * component. The copy then lives until Close, which a button can reach by its registered name,
 * destroys the whole object.
 */
#include "shell/message_popup.h"

#include "platform/base/log.h"
#include "platform/core/component_registry.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(MessagePopup);

MessagePopup* MessagePopup::Show(World& world, std::string_view title, std::string_view message) {
  GameObject* copy = Instantiate(world, kTemplate);
  auto* popup = copy ? copy->GetComponent<MessagePopup>() : nullptr;
  if (!popup) {
    log::Error("Cannot show the message \"{}\": template {} has no MessagePopup", title, kTemplate);
    // A copy without the component could not be closed by its button, so it must not stay on
    // screen.
    if (copy) world.Destroy(copy);
    return nullptr;
  }
  // Either text may be missing from the template; the popup then shows without it.
  if (Text* t = popup->titleText.get()) t->text = std::string(title);
  if (Text* t = popup->messageText.get()) t->text = std::string(message);
  return popup;
}

void MessagePopup::Close() {
  world().Destroy(&gameObject());
}

void MessagePopup::DeclareFields(FieldVisitor& v) {
  v("titleText", titleText);
  v("messageText", messageText);
}

void MessagePopup::DeclareMethods(MethodTable& t) {
  t.Add("Close", [this] { Close(); });
}

}  // namespace ks
