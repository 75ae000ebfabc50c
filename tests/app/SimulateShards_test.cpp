// A run split into parts adds back into exactly the whole run, whatever the split; the merge
// refuses parts that do not make one run. And `--seats` reads one strength per seat.
#include <gtest/gtest.h>


#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Simulate.h"
#include "app/TableSimulator.h"
#include "platform/PrefsKillLoop.h"
#include "support/RunCommand.h"

namespace {
namespace fs = std::filesystem;

SimulationConfig run(int shard, int shards) {
    SimulationConfig c;
    c.hands = 60;
    c.players = 3;
    c.mode = gameMode::NoKnock;
    c.seed = 12;
    c.seats = {RobotStrength::Standard, RobotStrength::Strong, RobotStrength::Easy};
    c.shard = shard;
    c.shards = shards;
    return c;
}

std::string part(int shard, int shards) {
    const SimulationConfig c = run(shard, shards);
    return formatSimulationJson(c, runTableSimulation(c));
}

TEST(SimulateShards, FourShardsMergeIntoTheWholeRun) {
    const std::string whole = part(0, 1);
    EXPECT_EQ(whole.find("shard"), std::string::npos) << "the whole run is printed as it always was";
    std::vector<std::string> parts;
    for (int k = 3; k >= 0; --k) parts.push_back(part(k, 4));  // any order
    SimulationConfig c;
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(mergeShards(parts, c, r, error)) << error;
    EXPECT_EQ(formatSimulationJson(c, r), whole);
    EXPECT_EQ(r.hands, 60);
    // Each shard played its own hands: a quarter of the run each, none twice.
    SimulationConfig one;
    SimulationResult first;
    ASSERT_TRUE(parseSimulationJson(parts.back(), one, first, error)) << error;
    EXPECT_EQ(first.hands, 15);
    // A three-way split of the same run adds up to the same whole.
    ASSERT_TRUE(mergeShards({part(1, 3), part(0, 3), part(2, 3)}, c, r = {}, error)) << error;
    EXPECT_EQ(formatSimulationJson(c, r), whole);
}

TEST(SimulateShards, AnInterruptedPartMakesTheMergedRunPartial) {
    SimulationConfig c = run(1, 2);
    std::atomic<bool> stop{false};
    c.stop = &stop;
    c.onHand = [&stop](int done) { stop = done == 4; };
    const SimulationResult stopped = runTableSimulation(c);
    ASSERT_TRUE(stopped.partial);
    ASSERT_EQ(stopped.hands, 4);
    SimulationConfig merged;
    SimulationResult r;
    std::string error;
    ASSERT_TRUE(mergeShards({part(0, 2), formatSimulationJson(c, stopped)}, merged, r, error)) << error;
    EXPECT_TRUE(r.partial);
    EXPECT_EQ(r.hands, 30 + 4);
    const std::string json = formatSimulationJson(merged, r);
    EXPECT_NE(json.find("\"partial\":true,\"handsRequested\":60"), std::string::npos) << json;
}

TEST(SimulateShards, MergingAnInterruptedPartFailsWithTheHandsItCovers) {
    SimulationConfig c = run(1, 2);
    std::atomic<bool> stop{false};
    c.stop = &stop;
    c.onHand = [&stop](int done) { stop = done == 4; };
    const std::string interrupted = formatSimulationJson(c, runTableSimulation(c));
    const tonktest::TempDir temp;
    const fs::path& dir = temp.path();
    auto file = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text << "\n";
        return (dir / name).string();
    };
    const std::string first = file("1.json", part(0, 2)), second = file("2.json", part(1, 2)),
                      cut = file("2-cut.json", interrupted), huge = file("huge.json", std::string(size_t{1} << 20, ' '));
    struct Case { std::string second; int code; std::string says; };
    const Case cases[] = {
        {second, 0, ""},
        {cut, 1, "tonk simulate merge: a part was interrupted; the result above covers 34 of 60 hands"},
        // Not read whole: no result is that large.
        {huge, 2, "tonk simulate merge: cannot read " + huge + ": " + huge + " holds 1048577 bytes, more than 1048576"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.second);
        std::vector<const char*> args = {"simulate", "merge", first.c_str(), k.second.c_str()};
        const tonktest::Ran r = tonktest::runCommand(runSimulateCommand, args);
        EXPECT_EQ(r.code, k.code) << r.err;
        EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
    }
}

// The part's result line with another count of hands played.
std::string withHands(const std::string& part, int hands) {
    const size_t at = part.find("\"hands\":") + 8, end = part.find(',', at);
    return part.substr(0, at) + std::to_string(hands) + part.substr(end);
}

TEST(SimulateShards, TheMergeRefusesPartsThatAreNotOneRun) {
    const std::string a = part(0, 2), b = part(1, 2);
    SimulationConfig other = run(1, 2);
    other.seed = 13;
    const std::string foreign = formatSimulationJson(other, SimulationResult{});
    const std::string whole = part(0, 1);
    struct Case { std::vector<std::string> parts; const char* says; };
    const Case cases[] = {
        {{a}, "shard 2/2 is missing"},
        {{a, a}, "given twice"},
        {{a, foreign}, "another run"},
        {{a, whole}, "another run"},
        {{a, "{\"players\":2}"}, "not a complete result"},
        // Edited or damaged: more or fewer hands than the part's share, and not marked interrupted.
        {{a, withHands(b, 29)}, "part 2: shard 2/2 holds 29 hands where its share of the run is 30"},
        {{withHands(a, 31), b}, "part 1: shard 1/2 holds 31 hands where its share of the run is 30"},
        {{a, withHands(b, -5)}, "part 2: shard 2/2 holds -5 hands"},
        {{"tonk"}, "not a JSON result"},
    };
    for (const Case& c : cases) {
        SimulationConfig cfg;
        SimulationResult r;
        std::string error;
        EXPECT_FALSE(mergeShards(c.parts, cfg, r, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    SimulationConfig cfg;
    SimulationResult r;
    std::string error;
    EXPECT_TRUE(mergeShards({b, a}, cfg, r, error)) << error;
    // A whole run is the one part of itself.
    ASSERT_TRUE(mergeShards({whole}, cfg, r = {}, error)) << error;
    EXPECT_EQ(formatSimulationJson(cfg, r), whole);
}

TEST(SimulateSeats, OneStrengthPerSeat) {
    struct Case { const char* text; int players; bool ok; };
    const Case cases[] = {
        {"strong,standard", 2, true}, {"easy,strong,standard", 3, true}, {"strong", 2, false},
        {"strong,standard", 3, false}, {"strong,expert", 2, false},      {"strong,,standard", 3, false},
    };
    for (const Case& c : cases) {
        std::vector<RobotStrength> seats;
        std::string error;
        EXPECT_EQ(parseSeats(c.text, c.players, seats, error), c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(seatsText(seats), c.text);
        }
    }
}

}  // namespace

namespace {

TEST(SimulateSeats, StandardSeatsPlayExactlyAsTheDefaultRun) {
    SimulationConfig plain;
    plain.hands = 40;
    plain.players = 3;
    plain.mode = gameMode::NoKnock;
    plain.seed = 4;
    SimulationConfig seated = plain;
    seated.seats = {RobotStrength::Standard, RobotStrength::Standard, RobotStrength::Standard};
    SimulationConfig strong = plain;
    strong.seats = {RobotStrength::Standard, RobotStrength::Strong, RobotStrength::Standard};
    auto body = [](const SimulationConfig& c) {
        std::string j = formatSimulationJson(c, runTableSimulation(c));
        return j.substr(j.find("\"hands\""));  // the results, after the table's description
    };
    const std::string base = body(plain);
    EXPECT_EQ(body(seated), base);
    EXPECT_NE(body(strong), base);  // a strong robot does change the play
}

}  // namespace
