#pragma once
// KS_ASSERT(condition, message): a contract inside the engine that its caller must keep (a
// reference dereferenced only when set, construction scopes balanced, an object released
// once). A broken contract is a fault in the code, never in content or a save file: those get
// error lines and the game goes on.
//
// In debug and sanitizer builds a broken contract stops the program at once with the file,
// the line, the condition and the message on stderr. In release builds the check is compiled
// out and the condition is not evaluated.
namespace ks::detail {
[[noreturn]] void ContractBroken(const char* condition, const char* message, const char* file,
                                 int line);
}  // namespace ks::detail

#if !defined(NDEBUG) || defined(KS_CHECK_CONTRACTS)
#define KS_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) \
               : ::ks::detail::ContractBroken(#condition, message, __FILE__, __LINE__))
#else
#define KS_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
