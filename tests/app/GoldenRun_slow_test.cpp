// Plays the committed simulations again through the real executable and compares the results byte
// for byte, played whole and played as four parts added up by `simulate merge`. A change that alters
// play fails here and has to update the files under tests/golden/ on purpose (the command is in
// tests/golden/README.md).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct GoldenCase {
    int players;
    const char* mode;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::string simulateArgs(const GoldenCase& c) {
    return std::string(TONK_EXE) + " simulate --seed 7 --hands 2000 --players " + std::to_string(c.players) + " --mode " +
           c.mode + " --json";
}

std::string goldenPath(const GoldenCase& c) {
    return std::string(TONK_SOURCE_DIR) + "/tests/golden/simulate_p" + std::to_string(c.players) + "_" + c.mode + ".json";
}

class GoldenRun : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRun, SimulationMatchesTheCommittedRun) {
    const GoldenCase c = GetParam();
    const std::string expected = readFile(goldenPath(c));
    ASSERT_FALSE(expected.empty()) << goldenPath(c);
    EXPECT_EQ(output(simulateArgs(c) + " --no-timing"), expected) << goldenPath(c);
}

// Four parts, each as its own process with its timing line, merged in another order: the merge
// gives the whole run's JSON byte for byte.
TEST_P(GoldenRun, FourShardsMergeIntoTheCommittedRun) {
    const GoldenCase c = GetParam();
    const std::string expected = readFile(goldenPath(c));
    ASSERT_FALSE(expected.empty()) << goldenPath(c);
    const std::string dir = ::testing::TempDir();
    std::string files;
    for (int k : {3, 1, 4, 2}) {
        const std::string file = dir + "/golden_p" + std::to_string(c.players) + c.mode + "_" + std::to_string(k) + ".json";
        const std::string part = output(simulateArgs(c) + " --shard " + std::to_string(k) + "/4");
        ASSERT_NE(part.find("\"shard\":\"" + std::to_string(k) + "/4\""), std::string::npos) << part;
        ASSERT_NE(part.find("wallSeconds"), std::string::npos) << "each part keeps its own timing line";
        std::ofstream(file, std::ios::binary) << part;
        files += " " + file;
    }
    EXPECT_EQ(output(std::string(TONK_EXE) + " simulate merge --json" + files), expected) << goldenPath(c);
}

INSTANTIATE_TEST_SUITE_P(TableKinds, GoldenRun,
                         ::testing::Values(GoldenCase{2, "classic"}, GoldenCase{2, "noknock"}, GoldenCase{3, "classic"},
                                           GoldenCase{3, "noknock"}));

}  // namespace
