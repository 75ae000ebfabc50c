// The desktop's services as the game gets them from the settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/Services.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("tonk-services-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// Signs in on the services made from `settings`; whether it succeeded.
bool signsIn(const engine::Settings& settings, const fs::path& dataDir) {
    AppOptions options;
    options.dataDir = dataDir.string();
    options.headless = true;
    engine::Engine e(makeServices(options, settings));
    bool result = false, called = false;
    e.playGames().authenticate([&](bool ok) {
        called = true;
        result = ok;
    });
    for (int i = 0; i < 10 && !called; ++i) e.step(0.1);
    return called && result;
}

}  // namespace

TEST(Services, PlayGamesSwitchedOffSignsNothingInAndTouchesNoCloud) {
    TempDir d;
    const fs::path cloud = d.path / "cloud";
    engine::Settings on({{"cloud.dir", cloud.string()}});
    engine::Settings off({{"cloud.dir", cloud.string()}, {"cloud.enabled", "false"}});
    EXPECT_FALSE(signsIn(off, d.path / "a"));
    EXPECT_FALSE(fs::exists(cloud));
    EXPECT_TRUE(signsIn(on, d.path / "b"));
    EXPECT_TRUE(fs::exists(cloud));
}
