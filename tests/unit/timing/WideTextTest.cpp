/*
 * Checks vex::widen against a table of UTF-8 inputs. Well-formed one- to four-byte sequences must
 * become single wide characters with the matching code points. When a string holds any malformed
 * sequence (overlong, surrogate, truncated or above the Unicode range), every byte of the whole
 * string, including any valid part before it, must come back as one wide character of the same
 * value.
 */
#include "instruments/WideText.h"

#include <gtest/gtest.h>

namespace {

struct WidenCase {
  const char* label;
  std::string utf8;
  std::wstring wide;
};

class WidenTest : public ::testing::TestWithParam<WidenCase> {};

TEST_P(WidenTest, ConvertsToWideCharacters) {
  EXPECT_EQ(vex::widen(GetParam().utf8), GetParam().wide);
}

// Invalid UTF-8 falls back to a byte-for-byte (Latin-1) reading instead of
// dropping or mangling the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidenTest,
    ::testing::Values(WidenCase{"empty", "", L""},
                      WidenCase{"ascii", "/tmp/a b/perf.log", L"/tmp/a b/perf.log"},
                      WidenCase{"twoByte", "Caf\xC3\xA9", L"Caf\u00E9"},
                      WidenCase{"threeByte", "\xE2\x82\xAC", L"\u20AC"},
                      WidenCase{"fourByte", "\xF0\x9F\x8E\x9B", std::wstring(1, static_cast<wchar_t>(0x1F39B))},
                      WidenCase{"latin1", "\xE9t\xE9", L"\u00E9t\u00E9"},
                      WidenCase{"overlong", "\xC0\xAF", L"\u00C0\u00AF"},
                      WidenCase{"surrogate", "\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
                      WidenCase{"truncated", "a\xE2\x82", L"a\u00E2\u0082"},
                      WidenCase{"aboveUnicode", "\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"}),
    [](const ::testing::TestParamInfo<WidenCase>& info) { return std::string(info.param.label); });

}  // namespace
