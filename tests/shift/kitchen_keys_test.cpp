// A kitchen played by keys, headless: which key each station has, a bin's key and Enter put its
// item on its stove, a stove's key and Enter put the cooked item on its plate, Backspace lets a
// pick go, and a full stove has nowhere to send a bin's item.
#include "shift/kitchen_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "kitchen_fixture.h"
#include "platform/core/key_input.h"
#include "shift/ingredient.h"

namespace ks::test {
namespace {

class KitchenKeysTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    OpenKitchen("DonutGP", 1);
    tw_.Frames(2);
    keys_ = world().FindObjectOfType<KitchenKeys>();
    ASSERT_NE(keys_, nullptr) << "the kitchen has no keys";
  }
  void Key(ks::Key k) {
    KeyInput& in = KeyInput::Of(world());
    in.Press(k);
    tw_.Frames(1);
    in.Release(k);
    in.BeginFrame();
    tw_.Frames(2);  // the tap's press and release
  }
  ks::Key KeyOf(const std::string& name) {
    for (const auto& s : keys_->stations())
      if (s.object && s.object->name == name) return s.key;
    return ks::Key::Unknown;
  }
  int Occupied(const std::string& stove) {
    int n = 0;
    for (int i = 1; i <= 3; ++i)
      if (HolderInfo* h = Holder(stove + "/Holder" + std::to_string(i)); h && h->isOccupied) ++n;
    return n;
  }
  KitchenKeys* keys_ = nullptr;
};

TEST_F(KitchenKeysTest, StationsHaveNumberKeysLeftToRightAndPlatesLetters) {
  std::map<std::string, ks::Key> expected = {
      {"Plate1", ks::Key::Q}, {"Plate2", ks::Key::W}, {"Plate3", ks::Key::E}};
  for (const auto& [name, key] : expected)
    EXPECT_EQ(KeyOf(name), key) << name;
  float lastX = -1e9f;
  int numbered = 0;
  for (const auto& s : keys_->stations()) {
    if (s.kind == KitchenKeys::Station::Kind::Plate) continue;
    ++numbered;
    const float x = s.object->transform().position().x;
    EXPECT_GE(x, lastX) << s.object->name << " is numbered out of its place";
    lastX = x;
    EXPECT_EQ(s.label, std::to_string(numbered % 10));
  }
  EXPECT_GE(numbered, 7) << "five bins, the fryer and the coffee";
  EXPECT_FALSE(keys_->LabelsShown()) << "labels before any key";
}

TEST_F(KitchenKeysTest, ABinsKeyAndEnterCookOnItsStoveAndTheStovesKeyPlatesIt) {
  const ks::Key bin = KeyOf("FryerBin");
  ASSERT_NE(bin, ks::Key::Unknown);
  // Picked, then let go: nothing is sent.
  Key(bin);
  EXPECT_TRUE(keys_->LabelsShown());
  Key(ks::Key::Backspace);
  Key(ks::Key::Enter);
  EXPECT_EQ(Occupied("Fryer"), 0);

  Key(bin);
  ASSERT_GE(keys_->picked(), 0);
  auto send = keys_->SendOf(keys_->stations()[static_cast<size_t>(keys_->picked())]);
  ASSERT_TRUE(send.has_value());
  EXPECT_EQ(send->target->name, "Fryer") << "a fryer bin's item goes to the fryer";
  EXPECT_EQ(Occupied("Fryer"), 0) << "the pick alone sends nothing";
  Key(ks::Key::Enter);
  EXPECT_EQ(Occupied("Fryer"), 1);
  EXPECT_EQ(keys_->picked(), -1);

  // Once the stove is full, the bin has nowhere to send.
  int open = 0;
  for (int i = 1; i <= 3; ++i)
    if (HolderInfo* h = Holder("Fryer/Holder" + std::to_string(i));
        h && h->gameObject().activeInHierarchy())
      ++open;
  while (Occupied("Fryer") < open) {
    Key(bin);
    Key(bin);  // the same key again sends, as Enter does
  }
  Key(bin);
  EXPECT_FALSE(keys_->SendOf(keys_->stations()[static_cast<size_t>(keys_->picked())]).has_value())
      << "a full stove still takes a bin's item";
  Key(ks::Key::Backspace);

  // Cooked, the fryer's key and Enter put the donut on a plate.
  const KitchenKeys::Station* fryer = nullptr;
  for (const auto& st : keys_->stations())
    if (st.object && st.object->name == "Fryer") fryer = &st;
  ASSERT_NE(fryer, nullptr);
  std::optional<KitchenKeys::Send> toPlate;
  for (int i = 0; i < 60 * 30 && !toPlate; ++i) {
    tw_.Frames(1);
    toPlate = keys_->SendOf(*fryer);
  }
  ASSERT_TRUE(toPlate.has_value()) << "a cooked donut has no plate to go to";
  EXPECT_EQ(toPlate->target->name.rfind("Plate", 0), 0u) << toPlate->target->name;
  HolderInfo* plate = toPlate->target->GetComponent<HolderInfo>();
  ASSERT_NE(plate, nullptr);
  ASSERT_FALSE(plate->isOccupied);
  Key(fryer->key);
  Key(ks::Key::Enter);
  tw_.Frames(30);
  EXPECT_TRUE(plate->isOccupied) << "Enter did not plate the donut";

  // The glaze goes onto that plate.
  const size_t before = plate->currentlyHoldingList.size();
  Key(KeyOf("GlazeBin"));
  Key(ks::Key::Space);
  tw_.Frames(30);
  EXPECT_EQ(plate->currentlyHoldingList.size(), before + 1) << "Space did not glaze the donut";
}

TEST_F(KitchenKeysTest, ThePointerHidesTheLabels) {
  Key(KeyOf("FryerBin"));
  ASSERT_TRUE(keys_->LabelsShown());
  world().QueuePointer({PointerEvent::Kind::Move, {5, 5}});
  tw_.Frames(1);
  EXPECT_FALSE(keys_->LabelsShown());
}

}  // namespace
}  // namespace ks::test
