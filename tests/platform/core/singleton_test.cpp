/*
 * Checks that the lookup gives null while no component exists, the earlier created of two, then
 * the survivor once that one is destroyed.
 */
#include "platform/core/singleton.h"

#include <gtest/gtest.h>

#include "test_world.h"

namespace {

struct Shop : ks::Component {
  KS_COMPONENT(Shop)
};

TEST(Singleton, FindsTheLiveComponentAndRefreshesAfterDestroy) {
  ks::test::TestWorld tw;
  EXPECT_EQ(ks::Singleton<Shop>::Instance(), nullptr);  // never creates one
  auto* first = tw.world().CreateObject("A")->AddComponent<Shop>();
  auto* second = tw.world().CreateObject("B")->AddComponent<Shop>();
  EXPECT_EQ(ks::Singleton<Shop>::Instance(), first);
  // No frame is running, so Destroy acts at once and the next lookup must already skip first.
  tw.world().Destroy(&first->gameObject());
  EXPECT_EQ(ks::Singleton<Shop>::Instance(), second);
  // Inactive objects count: the accessor searches the loaded scenes.
  second->gameObject().SetActive(false);
  EXPECT_EQ(ks::Singleton<Shop>::Instance(), second);
}

}  // namespace
