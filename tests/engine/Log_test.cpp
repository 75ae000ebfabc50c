#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>

namespace {
namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A logger of the test's own, so the file sink does not outlive the test.
struct LogFileTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tonk-log-" + std::to_string(::getpid()));
    std::shared_ptr<spdlog::logger> saved = engine::log::logger();
    void SetUp() override {
        fs::remove_all(dir);
        engine::log::setLogger(std::make_shared<spdlog::logger>("t", std::make_shared<spdlog::sinks::null_sink_mt>()));
    }
    void TearDown() override {
        engine::log::setLogger(saved);
        fs::remove_all(dir);
    }
};

TEST_F(LogFileTest, MessagesReachTheFileInANewFolderAtTheLoggersLevel) {
    const fs::path file = dir / "state" / "tonk" / "tonk.log";
    ASSERT_TRUE(engine::log::addRotatingFile(file.string()));
    engine::log::logger()->set_level(spdlog::level::info);
    engine::log::info("table opened with boot {}", 500);
    engine::log::debug("not at this level");
    engine::log::logger()->flush();
    const std::string text = readAll(file);
    EXPECT_NE(text.find("table opened with boot 500"), std::string::npos) << text;
    EXPECT_EQ(text.find("not at this level"), std::string::npos) << text;
}

TEST_F(LogFileTest, RotatesAtTheSizeKeepingOldCopies) {
    const fs::path file = dir / "tonk.log";
    ASSERT_TRUE(engine::log::addRotatingFile(file.string(), 1024, 2));
    for (int i = 0; i < 200; ++i) engine::log::info("line {} of a long run", i);
    engine::log::logger()->flush();
    EXPECT_TRUE(fs::exists(dir / "tonk.1.log"));
    EXPECT_LE(fs::file_size(file), 1024u + 128u);
    EXPECT_FALSE(fs::exists(dir / "tonk.3.log"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsRefused) {
    fs::create_directories(dir);
    std::ofstream(dir / "plain-file") << "x";
    EXPECT_FALSE(engine::log::addRotatingFile((dir / "plain-file" / "tonk.log").string()));
}

}  // namespace
