#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

std::optional<int> parse(std::vector<const char*> args, AppOptions& out) {
    args.insert(args.begin(), "tonk");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto r = parseCommandLine(static_cast<int>(args.size()), args.data(), out);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return r;
}

TEST(CommandLine, OptionsFillTheirFields) {
    AppOptions o;
    ASSERT_EQ(parse({"--data-dir", "/tmp/d", "--seed", "18446744073709551615", "--headless", "--seconds", "2.5",
                     "--scene", "Playing", "--set", "promo.host=http://127.0.0.1:1", "--set", "a=", "--settings",
                     "/tmp/s.json"},
                    o),
              std::nullopt);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.scene, "Playing");
    EXPECT_EQ(o.settingsFile, "/tmp/s.json");
    EXPECT_EQ(o.settings, (std::vector<std::string>{"promo.host=http://127.0.0.1:1", "a="}));
}

TEST(CommandLine, DefaultsWhenNothingIsGiven) {
    AppOptions o;
    ASSERT_EQ(parse({}, o), std::nullopt);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_TRUE(o.dataDir.empty());
}

TEST(CommandLine, HelpVersionAndMistakesStopWithAnExitCode) {
    struct Case { std::vector<const char*> args; bool success; };
    const Case cases[] = {
        {{"--help"}, true},
        {{"--version"}, true},
        {{"--bogus"}, false},
        {{"--seconds", "-1"}, false},
        {{"--seed", "minus"}, false},
        {{"--set", "novalue"}, false},
        {{"--set", "=value"}, false},
        {{"--scene"}, false},
    };
    for (const auto& c : cases) {
        AppOptions o;
        auto r = parse(c.args, o);
        ASSERT_TRUE(r.has_value()) << c.args[0];
        EXPECT_EQ(*r == 0, c.success) << c.args[0];
    }
}

}  // namespace
