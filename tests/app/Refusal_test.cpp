// A game refused at start-up says why on stderr, and in a message box when it would have opened a
// window: started from the desktop menu, nobody reads its stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Backend.h"
#include "app/CommandLine.h"

TEST(Refusal, ReachesThePlayerWhereTheGameWouldHaveShownItself) {
    const std::string line = "tonk: the game is already running with the data folder /d (process 42)";
    const struct {
        const char* what;
        std::vector<const char*> args;
        bool told;
    } cases[] = {
        {"the window", {"tonk"}, true},
        {"the window on another folder", {"tonk", "--data-dir", "/d", "--renderer", "software"}, true},
        {"headless", {"tonk", "--headless"}, false},
        {"a screenshot", {"tonk", "--screenshot", "/tmp/shot.png"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppOptions options;
        ASSERT_FALSE(parseCommandLine(int(c.args.size()), c.args.data(), options));
        std::vector<std::string> told;
        ::testing::internal::CaptureStderr();
        reportRefusal(options, line, [&told](const std::string& s) { told.push_back(s); });
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, line + "\n");  // the terminal always has it
        EXPECT_EQ(told, c.told ? std::vector<std::string>{line} : std::vector<std::string>{});
    }
}
