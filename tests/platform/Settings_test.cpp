#include "engine/Settings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/PrefsKillLoop.h"

namespace {
using engine::Settings;

TEST(Settings, FileValuesFlattenAndOptionsOverrideThem) {
    tonktest::TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({
        // comments are allowed
        "promo": {"host": "http://127.0.0.1:9000", "token": "abc"},
        "leaderboard.id": "chips",
        "ads": {"testing": true, "seconds": 5},
        "probe": {"url": null},
        "list": [1, 2]
    })";
    auto s = Settings::load(file, {"promo.host=http://127.0.0.1:9100", "extra=a=b", "=nokey", "noequals"});
    EXPECT_EQ(s.get("promo.host"), "http://127.0.0.1:9100");
    EXPECT_EQ(s.get("promo.token"), "abc");
    EXPECT_EQ(s.get("leaderboard.id"), "chips");
    EXPECT_EQ(s.get("ads.testing"), "true");
    EXPECT_TRUE(s.getBool("ads.testing"));
    EXPECT_EQ(s.get("ads.seconds"), "5");
    EXPECT_EQ(s.get("extra"), "a=b");
    EXPECT_FALSE(s.has("probe.url"));
    EXPECT_FALSE(s.has("list"));
    EXPECT_FALSE(s.has(""));
    EXPECT_FALSE(s.has("noequals"));
    EXPECT_EQ(s.get("missing", "def"), "def");
}

TEST(Settings, MissingOrBrokenFileGivesOnlyTheOptions) {
    tonktest::TempDir dir;
    const auto broken = dir.path() / "broken.json";
    std::ofstream(broken) << "{ \"a\": ";
    for (const auto& f : {dir.path() / "none.json", broken}) {
        auto s = Settings::load(f, {"a=1"});
        EXPECT_EQ(s.all().size(), 1u) << f;
        EXPECT_EQ(s.get("a"), "1");
    }
}

TEST(Settings, SecretsAreMaskedInDescriptions) {
    Settings s({{"promo.token", "Zq7Tn2LxVb9RcK4m"}, {"service.Password", "pw123"}, {"promo.host", "http://127.0.0.1"}});
    const std::string text = s.describe();
    EXPECT_EQ(text.find("Zq7Tn2LxVb9RcK4m"), std::string::npos);
    EXPECT_EQ(text.find("pw123"), std::string::npos);
    EXPECT_NE(text.find("promo.host=http://127.0.0.1"), std::string::npos);
    EXPECT_NE(text.find("promo.token=(set)"), std::string::npos);
    EXPECT_FALSE(Settings::isSecret("leaderboard.id"));
}

TEST(Settings, BooleansReadLeniently) {
    Settings s({{"a", "YES"}, {"b", "off"}, {"c", "maybe"}});
    EXPECT_TRUE(s.getBool("a"));
    EXPECT_FALSE(s.getBool("b", true));
    EXPECT_TRUE(s.getBool("c", true));
    EXPECT_FALSE(s.getBool("missing"));
}

TEST(Settings, DefaultFileFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Settings::defaultFile(), "/cfg/tonk/settings.json");
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
