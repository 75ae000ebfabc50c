#include "platform/desktop/FileAnalytics.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/PrefsKillLoop.h"

namespace {

std::vector<nlohmann::json> lines(const std::filesystem::path& f) {
    std::vector<nlohmann::json> out;
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
}

TEST(FileAnalytics, EachCallIsOneJsonLineAppendedAcrossRuns) {
    tonktest::TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    {
        platform::FileAnalytics a(file);
        a.setCollectionEnabled(true);
        a.logEvent("Game_Start", {{"data", "Classic \"2\"\nplayers"}});
        a.setUserProperty("level", "3");
    }
    {
        platform::FileAnalytics a(file);  // a second run appends
        a.setCollectionEnabled(true);
        a.setUserId("u-1");
        a.logEvent("Plain");
    }
    auto l = lines(file);
    ASSERT_EQ(l.size(), 4u);
    for (const auto& line : l) {
        EXPECT_TRUE(line["time"].is_number_integer());
        EXPECT_TRUE(line["payload"].is_object());
    }
    EXPECT_EQ(l[0]["name"], "Game_Start");
    EXPECT_EQ(l[0]["payload"]["data"], "Classic \"2\"\nplayers");
    EXPECT_EQ(l[1]["name"], "user_property");
    EXPECT_EQ(l[1]["payload"]["value"], "3");
    EXPECT_EQ(l[2]["payload"]["id"], "u-1");
    EXPECT_EQ(l[3]["name"], "Plain");
    EXPECT_TRUE(l[3]["payload"].empty());
}

TEST(FileAnalytics, AFullFileIsMovedAsideAndANewOneBegun) {
    tonktest::TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    const std::string data(100, 'd');
    {
        platform::FileAnalytics a(file, 1000);
        a.setCollectionEnabled(true);
        for (int i = 0; i < 12; ++i) a.logEvent("E" + std::to_string(i), {{"data", data}});
    }
    platform::FileAnalytics again(file, 1000);  // a new run counts what the file already holds
    again.setCollectionEnabled(true);
    for (int i = 12; i < 20; ++i) again.logEvent("E" + std::to_string(i), {{"data", data}});
    auto current = lines(file), older = lines(again.rotatedPath());
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    EXPECT_LE(std::filesystem::file_size(again.rotatedPath()), 1000u);
    // Nothing between the two files is lost or repeated: the newest lines run on without a gap.
    EXPECT_EQ(current.back()["name"], "E19");
    const int first = std::stoi(older.front()["name"].get<std::string>().substr(1));
    EXPECT_EQ(int(older.size() + current.size()), 20 - first);
}

TEST(FileAnalytics, NothingIsWrittenUntilCollectionIsEnabled) {
    tonktest::TempDir dir;
    const auto file = dir.path() / "analytics.jsonl";
    platform::FileAnalytics a(file);
    EXPECT_EQ(a.checkDependencies(), "");
    a.logEvent("Early");
    a.setCollectionEnabled(true);
    a.setSessionTimes(10, 1800);
    a.logEvent("Late");
    auto l = lines(file);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]["name"], "session");
    EXPECT_EQ(l[0]["payload"]["timeoutSeconds"], 1800);
    EXPECT_EQ(l[1]["name"], "Late");
}

TEST(FileAnalytics, DependencyCheckCreatesTheFolderOrSaysWhyNot) {
    tonktest::TempDir dir;
    platform::FileAnalytics nested(dir.path() / "new" / "analytics.jsonl");
    EXPECT_EQ(nested.checkDependencies(), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "new"));

    std::ofstream(dir.path() / "plain") << "a file where the folder should be";
    platform::FileAnalytics blocked(dir.path() / "plain" / "analytics.jsonl");
    EXPECT_NE(blocked.checkDependencies().find("cannot append"), std::string::npos);
}

}  // namespace
