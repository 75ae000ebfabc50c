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
        a.logEvent("Game_Start", {{"data", "Classic \"2\"\nplayers"}});
        a.setUserProperty("level", "3");
    }
    {
        platform::FileAnalytics a(file);  // a second run appends
        a.setUserId("u-1");
        a.logEvent("Plain");
    }
    auto l = lines(file);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0]["kind"], "event");
    EXPECT_EQ(l[0]["name"], "Game_Start");
    EXPECT_EQ(l[0]["params"]["data"], "Classic \"2\"\nplayers");
    EXPECT_EQ(l[1]["kind"], "property");
    EXPECT_EQ(l[1]["value"], "3");
    EXPECT_EQ(l[2]["id"], "u-1");
    EXPECT_TRUE(l[3]["params"].is_object());
    EXPECT_TRUE(l[3]["params"].empty());
}

}  // namespace
