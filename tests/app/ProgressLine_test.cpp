#include "app/ProgressLine.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct LineCase {
    uint64_t done, total;
    double elapsed;
    const char* expected;
};

class ProgressText : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressText, SaysDoneTotalRateAndTimeLeft) {
    const auto& c = GetParam();
    EXPECT_EQ(ProgressLine::text("hands", c.done, c.total, c.elapsed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(States, ProgressText,
    ::testing::Values(LineCase{0, 100000, 0.0, "hands 0 of 100,000 (0%), starting"},
                      LineCase{0, 100000, 0.5, "hands 0 of 100,000 (0%), starting"},
                      LineCase{25000, 100000, 10.0, "hands 25,000 of 100,000 (25%), 2,500 hands/s, 0:30 left"},
                      LineCase{99999, 100000, 40.0, "hands 99,999 of 100,000 (99%), 2,500 hands/s, 0:00 left"},
                      LineCase{1000, 4000000, 1.0, "hands 1,000 of 4,000,000 (0%), 1,000 hands/s, 1:06:39 left"},
                      LineCase{100000, 100000, 41.0, "hands 100,000 of 100,000 (100%), 2,439 hands/s, done in 0:41"}));

// A fake clock and a memory stream stand in for time and the terminal.
struct Captured {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    ~Captured() {
        std::fclose(f);
        free(buf);
    }
    std::string text() {
        std::fflush(f);
        return std::string(buf, len);
    }
};

TEST(ProgressLine, RedrawsInPlaceAtMostTenTimesASecond) {
    Captured out;
    double now = 100;
    ProgressLine line("hands", 1000, true, out.f, [&] { return now; });
    for (int i = 1; i <= 1000; ++i) {
        now += 0.001;  // a hand per millisecond: one second in all
        line.update(static_cast<uint64_t>(i));
    }
    EXPECT_LE(line.draws(), 11);
    EXPECT_GE(line.draws(), 9);
    line.finish();
    const std::string s = out.text();
    EXPECT_EQ(s.front(), '\r');
    EXPECT_NE(s.find("hands 1,000 of 1,000 (100%), 1,000 hands/s, done in 0:01\x1b[K\n"), std::string::npos) << s;
    EXPECT_EQ(s.find('\n'), s.size() - 1) << "only the finish ends the line";
}

TEST(ProgressLine, DisabledWritesNothing) {
    Captured out;
    double now = 0;
    ProgressLine line("hands", 10, false, out.f, [&] { return now; });
    for (int i = 1; i <= 10; ++i) {
        now += 1;
        line.update(static_cast<uint64_t>(i));
    }
    line.finish();
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(line.draws(), 0);
}

TEST(ProgressLine, IsWantedOnlyOnATerminalAndNotWhenQuiet) {
    std::FILE* pipeEnd = popen("true", "r");
    ASSERT_NE(pipeEnd, nullptr);
    EXPECT_FALSE(ProgressLine::wanted(pipeEnd, false));
    pclose(pipeEnd);
    Captured mem;
    EXPECT_FALSE(ProgressLine::wanted(mem.f, false));
    EXPECT_FALSE(ProgressLine::wanted(nullptr, false));
    // A pseudo-terminal, when the machine offers one, is a terminal.
    if (std::FILE* tty = std::fopen("/dev/ptmx", "r+")) {
        EXPECT_TRUE(ProgressLine::wanted(tty, false));
        EXPECT_FALSE(ProgressLine::wanted(tty, true));
        std::fclose(tty);
    }
}

}  // namespace
