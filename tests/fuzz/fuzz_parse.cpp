// libFuzzer target: the leading-integer parse against the C library's strtoll,
// clamped to 32 bits, which reads the same grammar by other means.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "number_text.h"

static std::int32_t Reference(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);  // "C" locale: the same six blanks
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::int32_t got = dice::ParseLeadingInt(text);
    const std::int32_t want =
        Reference(text);  // stops at an embedded NUL, as the parse does at any non-digit
    if (got != want) {
        std::fprintf(stderr, "parse gave %d, reference %d\n", got, want);
        std::abort();
    }
    if (dice::ParseLeadingInt(dice::DecimalText(got)) != got) std::abort();
    return 0;
}
