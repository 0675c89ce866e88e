/*
 * Prints a broken contract as one stderr line, flushes it and aborts, so it never returns.
 */
#include "platform/base/assert.h"

#include <cstdio>
#include <cstdlib>

namespace ks::detail {

void ContractBroken(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: contract broken: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ks::detail
