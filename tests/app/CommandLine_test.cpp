#include "app/CommandLine.h"

#include "app/HistoryCommands.h"
#include "app/Simulate.h"
#include "app/TableSimulator.h"
#include "support/RunCommand.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <limits>

namespace {

std::optional<int> parse(std::vector<const char*> args, AppOptions& out, std::string* err = nullptr) {
    args.insert(args.begin(), "tonk");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto r = parseCommandLine(static_cast<int>(args.size()), args.data(), out);
    testing::internal::GetCapturedStdout();
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    return r;
}

using tonktest::Ran;
using tonktest::runCommand;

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
        {{"--seed", "-1"}, false},
        {{"--seed", "99999999999999999999"}, false},
        {{"--seed", "18446744073709551616"}, false},
        {{"--seed", "+5"}, false},
        {{"--seed", ""}, false},
        {{"--seconds", "nan"}, false},
        {{"--seconds", "inf"}, false},
        {{"--seconds", "-inf"}, false},
        {{"--seconds", "0"}, false},
        {{"--seconds", "1e400"}, false},
        {{"--after", "nan"}, false},
        {{"--after", "-0.5"}, false},
        {{"--data-dir", ""}, false},
        {{"--settings", ""}, false},
        {{"--pause-every", "0"}, false},
        {{"--pause-every", "nan"}, false},
        {{"--seed", "0", "--seconds", "0.25", "--after", "0", "--help"}, true},
    };
    for (const auto& c : cases) {
        AppOptions o;
        auto r = parse(c.args, o);
        ASSERT_TRUE(r.has_value()) << c.args[0];
        EXPECT_EQ(*r == 0, c.success) << c.args[0];
    }
}

TEST(CommandLine, RefusedValuesAreNamedInTheMessage) {
    struct Case { std::vector<const char*> args; const char* says; };
    const Case cases[] = {
        {{"--seed", "-1"}, "whole number from 0 to 18446744073709551615"},
        {{"--seed", "99999999999999999999"}, "larger than 18446744073709551615"},
        {{"--seconds", "nan"}, "expected a number of seconds, not \"nan\""},
        {{"--seconds", "-3"}, "must be above 0"},
        {{"--data-dir", ""}, "empty path"},
        {{"--screenshot", ""}, "empty path"},
        {{"--boot", "0"}, "must be 1 or more, not 0"},
        {{"--set", "nokey"}, "--set: expected key=value"},
    };
    for (const auto& c : cases) {
        AppOptions o;
        std::string err;
        auto r = parse(c.args, o, &err);
        ASSERT_TRUE(r.has_value()) << c.args[0];
        EXPECT_NE(*r, 0);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find(c.args[0]), std::string::npos) << err;
        EXPECT_EQ(err.find(std::string(c.args[0]) + ": " + c.args[0]), std::string::npos) << "named twice: " << err;
    }
}

}  // namespace

TEST(CommandLine, TheDataFolderNamedBeforeASubcommandGoesWithIt) {
    using Args = std::vector<std::string>;
    const struct { Args in, out; } cases[] = {
        {{"tonk", "--data-dir", "/d", "history"}, {"tonk", "history", "--data-dir", "/d"}},
        {{"tonk", "--data-dir=/d", "verify", "3", "-q"}, {"tonk", "verify", "--data-dir=/d", "3", "-q"}},
        {{"tonk", "--data-dir", "/a", "--data-dir", "/b", "replay", "2"}, {"tonk", "replay", "--data-dir", "/a", "--data-dir", "/b", "2"}},
        // A folder that happens to be called like a subcommand is still the folder.
        {{"tonk", "--data-dir", "history"}, {"tonk", "--data-dir", "history"}},
        {{"tonk", "--data-dir", "history", "verify", "1"}, {"tonk", "verify", "--data-dir", "history", "1"}},
        // Left as they are: the subcommand already first, simulate (it has no data folder), other options first.
        {{"tonk", "history", "--data-dir", "/d"}, {"tonk", "history", "--data-dir", "/d"}},
        {{"tonk", "--data-dir", "/d", "simulate"}, {"tonk", "--data-dir", "/d", "simulate"}},
        {{"tonk", "--headless", "history"}, {"tonk", "--headless", "history"}},
        {{"tonk", "--data-dir", "/d", "--headless"}, {"tonk", "--data-dir", "/d", "--headless"}},
        {{"tonk"}, {"tonk"}},
    };
    for (const auto& c : cases) EXPECT_EQ(subcommandFirst(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(CommandLine, ACountOfNoneIsRefusedInPlainWords) {
    struct Case { int (*run)(int, const char* const*); std::vector<const char*> args; };
    const Case cases[] = {
        {runSimulateCommand, {"simulate", "--hands", "0"}},
        {runSimulateCommand, {"simulate", "--boot", "-5"}},
        {runHistoryCommand, {"history", "--last", "0"}},
    };
    for (const auto& c : cases) {
        const Ran r = runCommand(c.run, c.args);
        const std::string& err = r.err;
        EXPECT_NE(r.code, 0) << err;
        const std::string says = fmt::format("{}: must be 1 or more, not {}", c.args[1], c.args[2]);
        EXPECT_NE(err.find(says), std::string::npos) << err;
        EXPECT_EQ(err.find("not in range"), std::string::npos) << err;
    }
}

TEST(CommandLine, ASimulationSeedOutOfRangeIsRefusedNotWrappedOrClamped) {
    struct Case { const char* seed; const char* says; };
    const Case cases[] = {
        {"-1", "whole number from 0 to 18446744073709551615, not \"-1\""},
        {"+5", "whole number from 0 to 18446744073709551615"},
        {"18446744073709551616", "the seed 18446744073709551616 is larger than 18446744073709551615"},
    };
    for (const auto& c : cases) {
        const Ran r = runCommand(runSimulateCommand, {"simulate", "--hands", "1", "--seed", c.seed});
        EXPECT_NE(r.code, 0) << c.seed;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("hands played"), std::string::npos) << r.out;  // no run with another seed
    }
}

TEST(CommandLine, ASimulationBootTooLargeForExactChipsIsRefused) {
    const int64_t most = largestBoot(3);
    EXPECT_GT(most, int64_t{1000000000000000});  // every boot a table could sensibly have
    for (int64_t boot : {most + 1, std::numeric_limits<int64_t>::max()}) {
        const std::string text = std::to_string(boot);
        const Ran r = runCommand(runSimulateCommand, {"simulate", "--hands", "3", "--boot", text.c_str()});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("--boot: " + text + " is too large for 3 hands; at most " + std::to_string(most)),
                  std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("hands played"), std::string::npos) << r.out;
    }
}

TEST(CommandLine, AnEmptyExportFileIsRefusedNotTakenForNoExport) {
    const Ran r = runCommand(runHistoryCommand, {"history", "--export", "", "--data-dir", "/nonexistent"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("--export: an empty path is not allowed"), std::string::npos) << r.err;
}

TEST(CommandLine, AShardOutOfRangeSaysWhichBoundItPasses) {
    struct Case { const char* shard; const char* says; };
    const Case cases[] = {
        {"3of8", "the shard is K/N, two whole numbers"},
        {"-1/8", "the shard is K/N, two whole numbers"},
        {"0/8", "the shard K/N needs 1 <= K <= N"},
        {"9/8", "the shard K/N needs 1 <= K <= N"},
        {"1/1000001", "the shard K/N needs N <= 1000000"},
        {"1/99999999999999999999", "the shard K/N needs N <= 1000000"},
    };
    for (const auto& c : cases) {
        const Ran r = runCommand(runSimulateCommand, {"simulate", "--hands", "1", "--shard", c.shard});
        EXPECT_NE(r.code, 0) << c.shard;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.shard << ": " << r.err;
    }
}
