// Stored number texts, version texts and text repair.
#include <gtest/gtest.h>

#include "state/StoredJson.h"

namespace {

TEST(StoredText, Int64ParsesWholeDecimalTextOnly) {
    struct Case { const char* text; std::optional<int64_t> value; };
    const Case cases[] = {
        {"50000", 50000},
        {"-12", -12},
        {"+7", 7},
        {" 42\n", 42},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"1e5", std::nullopt},
        {"+-3", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(stored::parseInt64(c.text), c.value) << c.text;
    EXPECT_EQ(stored::parseInt32("2147483647"), INT32_MAX);
    EXPECT_EQ(stored::parseInt32("2147483648"), std::nullopt);
}

TEST(StoredText, VersionsComparePartByPart) {
    struct Case { const char* a; const char* b; int order; };
    const Case cases[] = {
        {"0.1.0", "0.1.1", -1}, {"0.9", "0.10", -1},    {"0.10", "0.9", 1},   {"1.0", "1.0", 0},
        {"1", "1.0.0", 0},      {"1.0", "1.0.1", -1},   {"2.0", "1.9.9", 1},  {"1.25", "1.3", 1},
        {" 1.2 ", "1.2", 0},    {"1.2-beta", "1.2", 0}, {"", "0.0.1", -1},    {"abc", "0", 0},
        {"007.1", "7.1", 0},    {"99999999999999999999.1", "99999999999999999998.9", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(stored::compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(StoredText, InvalidUtf8IsReplacedAndValidTextKept) {
    EXPECT_EQ(stored::validUtf8("G-123456"), "G-123456");
    EXPECT_EQ(stored::validUtf8("Zoë ♠ 🂡"), "Zoë ♠ 🂡");
    EXPECT_EQ(stored::validUtf8("a\xffz"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(stored::validUtf8("\xC3"), "\xEF\xBF\xBD");            // truncated sequence
    EXPECT_EQ(stored::validUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong form
    EXPECT_EQ(stored::validUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

TEST(StoredText, DumpNeverFailsOnInvalidUtf8) {
    nlohmann::ordered_json j = {{"n", std::string("a\xff")}};
    EXPECT_EQ(stored::dump(j), "{\"n\":\"a\xEF\xBF\xBD\"}");
}

}  // namespace
