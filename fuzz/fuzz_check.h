// What the fuzz targets share: a property check that stops the run loudly,
// in the fuzzer and in the corpus replay alike.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zorvane::fuzz {

// A broken property is as much a finding as a crash: print it and abort, so
// libFuzzer saves the input and the corpus replay fails.
[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: fuzz property broken: %s\n", file, line, what);
  std::abort();
}

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace zorvane::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::zorvane::fuzz::Fail(__FILE__, __LINE__, #condition))
