#include "engine/Settings.h"

#include <fstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/Log.h"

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

struct BadFile {
    const char* what;
    std::string name;      // inside the temp folder
    const char* contents;  // nullptr: nothing is written there
    bool folder;
    const char* says;      // part of the message

    // Makes the file (or folder, or nothing) under `dir`; its path.
    std::filesystem::path place(const std::filesystem::path& dir) const {
        const auto file = dir / name;
        if (folder) std::filesystem::create_directory(file);
        if (contents) std::ofstream(file) << contents;
        return file;
    }
};

// Valid JSON, but far more than any settings file: read no further than the limit.
const std::string kHugeFile = "{\"a\": \"" + std::string(size_t{1} << 20, 'x') + "\"}";

const BadFile kBadFiles[] = {
    {"missing", "none.json", nullptr, false, "does not exist"},
    {"folder", "conf.d", nullptr, true, "is a folder"},
    {"cut short", "cut.json", "{\n  \"a\": ", false, "line 2, column 8"},
    {"stray text", "stray.json", "{\"a\": 1} trailing", false, "line 1, column 12"},
    {"list at the top", "list.json", "[1, 2]", false, "not an object"},
    {"endless or huge", "huge.json", kHugeFile.c_str(), false, "is larger than 1 MiB"},
};

TEST(Settings, NamedFileThatCannotBeUsedIsAnErrorNamingFileAndPosition) {
    tonktest::TempDir dir;
    for (const auto& c : kBadFiles) {
        SCOPED_TRACE(c.what);
        const auto file = c.place(dir.path());
        std::string error;
        auto s = Settings::read(file, Settings::FileRole::Named, {"a=1"}, error);
        EXPECT_FALSE(s);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Settings, DefaultFileThatCannotBeUsedIsAWarningAndTheOptionsStillApply) {
    tonktest::TempDir dir;
    for (const auto& c : kBadFiles) {
        SCOPED_TRACE(c.what);
        const auto file = c.place(dir.path());
        auto previous = engine::log::logger();
        auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
        engine::log::setLogger(std::make_shared<spdlog::logger>("test", sink));
        std::string error;
        auto s = Settings::read(file, Settings::FileRole::Default, {"a=1"}, error);
        engine::log::setLogger(previous);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->all(), (std::map<std::string, std::string>{{"a", "1"}}));
        const auto lines = sink->last_formatted();
        if (c.contents || c.folder) {
            // Only a missing default file is quiet: it is the normal case.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST(Settings, DeepNestingReadsWithoutRunningOutOfStack) {
    tonktest::TempDir dir;
    constexpr int kDepth = 150000;
    const auto objects = dir.path() / "objects.json";
    {
        std::ofstream out(objects);
        for (int i = 0; i < kDepth; ++i) out << "{\"a\":";
        out << "\"deep\"";
        for (int i = 0; i < kDepth; ++i) out << '}';
    }
    std::string error;
    auto s = Settings::read(objects, Settings::FileRole::Named, {}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->all().empty());  // the one value sits far below what settings use

    const auto lists = dir.path() / "lists.json";
    {
        std::ofstream out(lists);
        out << "{\"l\":";
        for (int i = 0; i < kDepth; ++i) out << '[';
        for (int i = 0; i < kDepth; ++i) out << ']';
        out << ",\"b\":2}";
    }
    s = Settings::read(lists, Settings::FileRole::Named, {}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->all(), (std::map<std::string, std::string>{{"b", "2"}}));
}

TEST(Settings, ValuesAFewLevelsDownAreKept) {
    tonktest::TempDir dir;
    const auto file = dir.path() / "s.json";
    std::string text = "{\"top\":\"t\",";
    for (int i = 0; i < 10; ++i) text += "\"n\":{";
    text += "\"v\":\"ten\"";
    for (int i = 0; i < 10; ++i) text += "}";
    text += ",\"after\":1}";
    std::ofstream(file) << text;
    auto s = Settings::load(file);
    EXPECT_EQ(s.get("n.n.n.n.n.n.n.n.n.n.v"), "ten");
    EXPECT_EQ(s.get("top"), "t");
    EXPECT_EQ(s.get("after"), "1");
}

TEST(Settings, LaterNullRemovesAnEarlierNestedValue) {
    tonktest::TempDir dir;
    const auto file = dir.path() / "s.json";
    std::ofstream(file) << R"({"a": {"b": "1", "c": "2"}, "a.b": null})";
    auto s = Settings::load(file);
    EXPECT_EQ(s.all(), (std::map<std::string, std::string>{{"a.c", "2"}}));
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
    auto previous = engine::log::logger();
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    engine::log::setLogger(std::make_shared<spdlog::logger>("test", sink));
    EXPECT_TRUE(s.getBool("a"));
    EXPECT_FALSE(s.getBool("b", true));
    EXPECT_TRUE(s.getBool("c", true));
    EXPECT_TRUE(s.getBool("c", true));
    EXPECT_FALSE(s.getBool("missing"));
    engine::log::setLogger(previous);
    // Only the value that is neither is named, and once.
    const auto lines = sink->last_formatted();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("setting c: 'maybe' is not true or false; using true"), std::string::npos) << lines[0];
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
