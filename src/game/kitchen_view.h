#pragma once
// What the kitchen's stations need from the look of the game: sprites and their draw order,
// animator triggers, tap areas, filled rings, texts, flights and copies of item templates.
//
// The stations keep plain object references for everything they show; these helpers find the
// presentation component on that object and tell it what to do. An object without the
// component simply ignores the call, so a station works with a bare scene (tests, the shift
// simulator) exactly as with a drawn one.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks::view {

// ---- sprites ----
/// The sorting (draw) order of the object's sprite, or 0 without one.
int SortingOrder(const GameObject* object);
void SetSortingOrder(GameObject* object, int order);
/// The picture of the object's sprite renderer or UI image.
void SetSprite(GameObject* object, const SpriteRef& sprite);
SpriteRef Sprite(const GameObject* object);

// ---- animators ----
bool HasAnimator(const GameObject* object);
void SetTrigger(GameObject* object, std::string_view trigger);
void SetAnimatorEnabled(GameObject* object, bool enabled);
/// The trigger is set on the object's animator and not yet taken.
bool IsTriggerSet(const GameObject* object, std::string_view trigger);

// ---- tap areas ----
/// Enables or disables the object's collider (its tap area).
void SetTapAreaEnabled(GameObject* object, bool enabled);
bool TapAreaEnabled(const GameObject* object);

// ---- UI ----
void SetFill(GameObject* image, float amount);
float Fill(const GameObject* image);
void SetText(GameObject* text, std::string_view value);
std::string Text(const GameObject* text);
void SetInteractable(GameObject* button, bool interactable);
/// Adds a listener to the button's click list; it lives as long as the button.
void AddClickListener(GameObject* button, std::function<void()> listener);
/// Sets a grid layout's left padding.
void SetPaddingLeft(GameObject* grid, int padding);
int PaddingLeft(const GameObject* grid);

// ---- tweens ----
enum class Ease { Linear, OutBack, InBack, InOutBack };
void TweenLocalScale(GameObject* object, Vec3 to, float duration, Ease ease, float delay = 0);
void TweenPosition(GameObject* object, Vec3 to, float duration, Ease ease, float delay = 0);

// ---- templates ----
/// A copy of the template under `parent` (world position of the template's root kept local), or
/// nullptr (with an error line) when the template cannot be built.
GameObject* Instantiate(const TemplateRef& item, GameObject* parent);

/// A copy of the template kept inactive under `owner`, so that a station can read the template's
/// fields (its Ingredient) without the copy ever running. Made once per owner and template;
/// nullptr when the template cannot be built.
GameObject* Prototype(const TemplateRef& item, GameObject* owner);

}  // namespace ks::view
