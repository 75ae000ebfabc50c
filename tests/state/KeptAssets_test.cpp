// Asset files are read afresh every time, except while a run keeps them: then each file is read
// once, a file that could not be read is tried again, and letting go reads afresh again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "state/GS.h"

namespace {

class KeptAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tonk-kept-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        previous = GS::assetsDir();
        GS::setAssetsDir(dir.string());
    }
    void TearDown() override {
        GS::setAssetsDir(previous);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }

    std::filesystem::path dir;
    std::string previous;
};

TEST_F(KeptAssetsTest, ReadsOnceWhileKeptAndAfreshOtherwise) {
    write("roster.json", "first");
    EXPECT_EQ(GS::readAsset("roster.json"), "first");
    write("roster.json", "second");
    EXPECT_EQ(GS::readAsset("roster.json"), "second");  // nothing kept without a holder
    {
        const GS::KeptAssets run;
        EXPECT_EQ(GS::readAsset("roster.json"), "second");
        write("roster.json", "third");
        EXPECT_EQ(GS::readAsset("roster.json"), "second");
        {
            const GS::KeptAssets inner;  // a second holder changes nothing, and its end keeps the text
        }
        EXPECT_EQ(GS::readAsset("roster.json"), "second");
    }
    EXPECT_EQ(GS::readAsset("roster.json"), "third");
}

TEST_F(KeptAssetsTest, AFileThatCouldNotBeReadIsTriedAgain) {
    const GS::KeptAssets run;
    EXPECT_EQ(GS::readAsset("late.json"), "");
    write("late.json", "here now");
    EXPECT_EQ(GS::readAsset("late.json"), "here now");
}

TEST_F(KeptAssetsTest, AnotherFolderIsAnotherFile) {
    const GS::KeptAssets run;
    write("roster.json", "here");
    EXPECT_EQ(GS::readAsset("roster.json"), "here");
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directories(other);
    std::ofstream(other / "roster.json", std::ios::binary) << "there";
    GS::setAssetsDir(other.string());
    EXPECT_EQ(GS::readAsset("roster.json"), "there");
}

}  // namespace
