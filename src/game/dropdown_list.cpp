/*
 * Polls the drop-down in LateUpdate to show or hide the option list, so the list follows however
 * the drop-down was opened or closed, while Pick passes on the tapped option.
 */
#include "game/dropdown_list.h"

#include "game/services.h"
#include "platform/core/component_registry.h"
#include "platform/core/world.h"
#include "platform/presentation/ui.h"

namespace ks {

KS_REGISTER_COMPONENT(DropdownList);

void DropdownList::Pick(int index) {
  Dropdown* d = dropdown.get();
  if (!d) return;
  GameServices::Of(world()).sound->PlayTapSound();
  if (!d->IsExpanded()) d->Show();
  d->Choose(index);
  if (list) list->SetActive(false);
}

void DropdownList::LateUpdate() {
  const Dropdown* d = dropdown.get();
  GameObject* shown = list.get();
  if (!d || !shown) return;
  // A disabled or inactive drop-down counts as closed, even if still expanded.
  const bool open = d->IsExpanded() && d->isActiveAndEnabled();
  if (shown->activeSelf() != open) shown->SetActive(open);
}

void DropdownList::DeclareFields(FieldVisitor& v) {
  v("dropdown", dropdown);
  v("list", list);
}

void DropdownList::DeclareMethods(MethodTable& t) {
  t.Add("Pick", [this](int index) { Pick(index); });
}

}  // namespace ks
