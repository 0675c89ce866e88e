// Keeps SDL video open for the whole test program when a display exists, so the X libraries
// SDL loads stay loaded until the leak check at exit and their own one-off allocations are
// told apart from ours (lsan.supp names them).
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class DisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { open_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  void TearDown() override {}  // left open on purpose: see above

 private:
  bool open_ = false;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

}  // namespace
