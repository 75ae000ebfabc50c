// Long simulations: progress only on a terminal, and Ctrl-C ends a run with its partial result.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/TableSimulator.h"

extern char** environ;

namespace {

TEST(SimulateProgress, AStoppedRunIsMarkedPartialWithTheHandsPlayedSoFar) {
    std::atomic<bool> stop{false};
    SimulationConfig cfg;
    cfg.hands = 1000;
    cfg.seed = 3;
    int reported = 0;
    cfg.onHand = [&](int done) {
        reported = done;
        if (done == 7) stop = true;
    };
    cfg.stop = &stop;
    const SimulationResult r = runTableSimulation(cfg);
    EXPECT_TRUE(r.partial);
    EXPECT_EQ(r.hands, 7);
    EXPECT_EQ(reported, 7);
    const auto j = nlohmann::json::parse(formatSimulationJson(cfg, r));
    EXPECT_EQ(j.value("partial", false), true);
    EXPECT_EQ(j.value("handsRequested", 0), 1000);
    EXPECT_NE(formatSimulationText(cfg, r).find("interrupted after 7 of 1000 hands"), std::string::npos);
}

TEST(SimulateProgress, ACompleteRunCarriesNoPartialMark) {
    SimulationConfig cfg;
    cfg.hands = 5;
    const SimulationResult r = runTableSimulation(cfg);
    EXPECT_FALSE(r.partial);
    EXPECT_FALSE(nlohmann::json::parse(formatSimulationJson(cfg, r)).contains("partial"));
}

struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
};

Child spawnTonk(std::vector<std::string> args) {
    args.insert(args.begin(), TONK_EXE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int o[2], e[2];
    if (pipe(o) != 0 || pipe(e) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, o[1], 1);
    posix_spawn_file_actions_adddup2(&fa, e[1], 2);
    posix_spawn_file_actions_addclose(&fa, o[0]);
    posix_spawn_file_actions_addclose(&fa, e[0]);
    Child c;
    if (posix_spawn(&c.pid, TONK_EXE, &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(o[1]);
    close(e[1]);
    c.out = o[0];
    c.err = e[0];
    return c;
}

std::string drain(int fd) {
    std::string s;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
    close(fd);
    return s;
}

// Whether the process has a handler for SIGINT (its SigCgt mask in /proc).
bool catchesSigint(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

// Processor seconds the process has used so far (its utime and stime in /proc); -1 once it has
// ended.
double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(f, stat) || stat.rfind(')') == std::string::npos) return -1;
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    if (!(rest >> field) || field == "Z") return -1;
    for (int i = 4; i < 14 && rest >> field; ++i) {}  // ppid .. cmajflt
    unsigned long long utime = 0, stime = 0;
    if (!(rest >> utime >> stime)) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor seconds a whole short simulation takes on this build (start, table, five hands).
double shortSimulationCpuSeconds() {
    Child c = spawnTonk({"simulate", "--hands", "5", "--no-timing", "--json"});
    if (c.pid <= 0) return -1;
    std::thread t([&] { drain(c.err); });
    drain(c.out);
    t.join();
    int status = 0;
    rusage used{};
    wait4(c.pid, &status, 0, &used);
    return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

TEST(SimulateProgress, PipedStderrGetsNoProgressAndStdoutIsUnchanged) {
    Child c = spawnTonk({"simulate", "--hands", "30", "--no-timing", "--json"});
    ASSERT_GT(c.pid, 0);
    std::string err;
    std::thread t([&] { err = drain(c.err); });
    const std::string out = drain(c.out);
    t.join();
    int status = 0;
    waitpid(c.pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(err, "");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one JSON line";
    EXPECT_FALSE(nlohmann::json::parse(out).contains("partial"));
}

TEST(SimulateProgress, CtrlCPrintsThePartialResultAndExitsNonZero) {
    const double shortRun = shortSimulationCpuSeconds();
    ASSERT_GT(shortRun, 0);
    Child c = spawnTonk({"simulate", "--hands", "100000000", "--no-timing", "--json"});
    ASSERT_GT(c.pid, 0);
    std::string out, err;
    std::thread to([&] { out = drain(c.out); });
    std::thread te([&] { err = drain(c.err); });
    // Wait until the handler is in place, then interrupt as a terminal's Ctrl-C would.
    for (int i = 0; i < 2000 && !catchesSigint(c.pid); ++i) usleep(5000);
    ASSERT_TRUE(catchesSigint(c.pid));
    // Then until it has worked twice as long as the whole short run: hands have been played, on
    // a loaded machine too (processor time, not the clock on the wall). The bound only stops a hang.
    for (int i = 0; i < 120000 && cpuSeconds(c.pid) >= 0 && cpuSeconds(c.pid) < 2 * shortRun; ++i) usleep(1000);
    kill(c.pid, SIGINT);
    to.join();
    te.join();
    int status = 0;
    waitpid(c.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const auto j = nlohmann::json::parse(out);
    EXPECT_EQ(j.value("partial", false), true);
    EXPECT_GT(j.value("hands", 0), 0);
    EXPECT_NE(err.find("interrupted"), std::string::npos) << err;
}

}  // namespace
