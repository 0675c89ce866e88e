#pragma once
// TestWorld: a headless world for tests (filled in below).
#include "platform/world.h"
