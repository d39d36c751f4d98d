#pragma once

// Whether this build runs under a sanitizer, for code that must tell it what it does behind the
// compiler's back (stacks switched, memory kept for reuse): QZ_ASAN under AddressSanitizer and
// QZ_TSAN under ThreadSanitizer are 1, else 0. GCC and Clang name them differently.
#if defined(__SANITIZE_ADDRESS__)
#define QZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZ_ASAN 1
#endif
#endif
#ifndef QZ_ASAN
#define QZ_ASAN 0
#endif

#if defined(__SANITIZE_THREAD__)
#define QZ_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QZ_TSAN 1
#endif
#endif
#ifndef QZ_TSAN
#define QZ_TSAN 0
#endif
