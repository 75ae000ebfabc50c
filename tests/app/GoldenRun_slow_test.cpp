// Plays the committed simulations again through the real executable and compares the results byte
// for byte. A change that alters play fails here and has to update the files under tests/golden/ on
// purpose (the command is in tests/golden/README.md).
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

std::string runSimulate(const GoldenCase& c) {
    const std::string cmd = std::string(TONK_EXE) + " simulate --seed 7 --hands 2000 --players " +
                            std::to_string(c.players) + " --mode " + c.mode + " --no-timing --json";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

class GoldenRun : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRun, SimulationMatchesTheCommittedRun) {
    const GoldenCase c = GetParam();
    const std::string path = std::string(TONK_SOURCE_DIR) + "/tests/golden/simulate_p" + std::to_string(c.players) + "_" +
                             c.mode + ".json";
    const std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << path;
    EXPECT_EQ(runSimulate(c), expected) << path;
}

INSTANTIATE_TEST_SUITE_P(TableKinds, GoldenRun,
                         ::testing::Values(GoldenCase{2, "classic"}, GoldenCase{2, "noknock"}, GoldenCase{3, "classic"},
                                           GoldenCase{3, "noknock"}));

}  // namespace
