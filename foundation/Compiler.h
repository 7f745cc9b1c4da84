#pragma once
// Compiler annotations shared by the engine.

// Marks a printf-like function so that the compiler checks its callers'
// formats and arguments (and -Wformat-security flags a non-literal format).
// `fmt` is the 1-based index of the format argument (count `this` as 1 for a
// member function), `args` the index of the first variadic argument.
#if defined(__GNUC__) || defined(__clang__)
#define QN_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#define QN_VPRINTF(fmt) __attribute__((format(printf, fmt, 0)))
#else
#define QN_PRINTF(fmt, args)
#define QN_VPRINTF(fmt)
#endif

// QN_ADDRESS_SANITIZER is 1 when the address checker is compiled in (GCC
// defines __SANITIZE_ADDRESS__, clang answers __has_feature).  Pools that
// recycle memory turn themselves off then, so that the checker sees every
// block's life.
#if defined(__SANITIZE_ADDRESS__)
#define QN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QN_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QN_ADDRESS_SANITIZER
#define QN_ADDRESS_SANITIZER 0
#endif
