#pragma once

// Programmer errors: what a header says must never happen. QT_ASSERT(condition, what) stops the
// program with the file, the line, `what` (a sentence saying what went wrong) and the condition
// when the condition is false. Checked in builds without NDEBUG (the dev, asan and tsan presets,
// and the fuzz targets); in release builds and the browser build it compiles to nothing and the
// condition is not evaluated. Content errors (a bad level file, a missing asset) are never
// asserted: they are logged and answered with a safe value.

namespace engine::detail {

// Writes "file:line: assertion failed: what (condition)" to stderr and aborts.
[[noreturn]] void AssertionFailed(const char* file, int line, const char* condition,
                                  const char* what);

}  // namespace engine::detail

#ifdef NDEBUG
// Kept in an unevaluated operand, so names used only here still count as used.
#define QT_ASSERT(condition, what) static_cast<void>(sizeof(!(condition)))
#else
#define QT_ASSERT(condition, what)      \
    ((condition) ? static_cast<void>(0) \
                 : ::engine::detail::AssertionFailed(__FILE__, __LINE__, #condition, what))
#endif
