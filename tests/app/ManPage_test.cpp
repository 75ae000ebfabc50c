// The manual page stays in step with the program's own help: every option and subcommand that
// `tonk --help` and each `tonk SUBCOMMAND --help` print is documented in packaging/tonk.6.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string run(const std::string& args, const std::string& env = "") {
    std::string out;
    FILE* p = popen((env + TONK_EXE + " " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The page as a reader sees it: roff's escaped hyphens made plain.
std::string manText() {
    std::ifstream f(std::string(TONK_SOURCE_DIR) + "/packaging/tonk.6");
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    for (size_t i; (i = s.find("\\-")) != std::string::npos;) s.replace(i, 2, "-");
    return s;
}

std::set<std::string> longOptions(const std::string& help) {
    std::set<std::string> out;
    static const std::regex opt(R"((^|[\s,])(--[a-z][a-z0-9-]*))");
    for (std::sregex_iterator it(help.begin(), help.end(), opt), end; it != end; ++it) out.insert((*it)[2]);
    return out;
}

std::set<std::string> subcommands(const std::string& help) {
    std::set<std::string> out;
    const auto at = help.find("Subcommands:");
    if (at == std::string::npos) return out;
    std::istringstream lines(help.substr(at));
    std::string line;
    std::getline(lines, line);
    static const std::regex sub(R"(^  ([a-z][a-z0-9-]*)\s)");
    std::smatch m;
    while (std::getline(lines, line) && std::regex_search(line, m, sub)) out.insert(m[1]);
    return out;
}

TEST(ManPage, DocumentsEveryOptionAndSubcommandOfTheHelp) {
    const std::string man = manText();
    ASSERT_FALSE(man.empty()) << "packaging/tonk.6 is missing";
    const std::string help = run("--help");
    const auto subs = subcommands(help);
    ASSERT_FALSE(subs.empty()) << "tonk --help lists no subcommands:\n" << help;
    for (const auto& o : longOptions(help))
        EXPECT_NE(man.find(o), std::string::npos) << "option " << o << " of tonk --help is missing from packaging/tonk.6";
    for (const auto& s : subs) {
        EXPECT_NE(man.find(".SS tonk " + s), std::string::npos)
            << "subcommand " << s << " has no section '.SS tonk " << s << "' in packaging/tonk.6";
        const std::string subHelp = run(s + " --help");
        for (const auto& o : longOptions(subHelp))
            EXPECT_NE(man.find(o), std::string::npos)
                << "option " << o << " of tonk " << s << " --help is missing from packaging/tonk.6";
    }
}

}  // namespace

namespace {

// The log a user is told about: the real binary writes it under $XDG_STATE_HOME/tonk.
TEST(LogFile, TheGameWritesItsLogUnderTheStateFolder) {
    const std::string dir = std::string(TONK_TEST_BINARY_DIR) + "/logfile-test-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    // The state folder is given to this one run through the shell.
    const std::string out = run("--settings /dev/null --headless --seconds 0.2 --verbose --data-dir " + dir + "/data",
                                "XDG_STATE_HOME=" + dir + "/state ");
    std::ifstream f(dir + "/state/tonk/tonk.log");
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_NE(ss.str().find("assets from"), std::string::npos) << "log file: " << ss.str() << "\nstderr: " << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
