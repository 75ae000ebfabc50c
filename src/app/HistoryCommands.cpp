#include "app/HistoryCommands.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "app/CliChecks.h"
#include "app/ProgressLine.h"
#include "cards/FairDeal.h"
#include "engine/Log.h"
#include "platform/desktop/AtomicFile.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/sqlite/SqliteHandLedger.h"
#include "state/GS.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kExportFormat = "tonk-hands";
constexpr int kExportVersion = 1;

json toJson(const engine::HandRecord& h) {
    // A hand still in play shows what its table shows, the commitment: its seed, deck and moves
    // (every seat's cards) stay in the history until it ends.
    json moves = json::array();
    if (h.finished)
        for (const auto& m : h.moves) moves.push_back({{"seat", m.seat}, {"kind", m.kind}, {"cards", m.cards}});
    const std::string seed = h.finished ? h.seedHex : std::string();
    const std::vector<std::string> deck = h.finished ? h.deck : std::vector<std::string>{};
    return {{"id", h.id},           {"startedMs", h.startedMs}, {"table", h.table},     {"boot", h.boot},
            {"seats", h.seats},     {"strengths", h.strengths}, {"seed", seed},         {"commitment", h.commitment},
            {"faces", h.faces},     {"deck", deck},             {"moves", moves},       {"finished", h.finished},
            {"ending", h.ending},   {"winners", h.winners},     {"payout", h.payout},   {"balanceAfter", h.balanceAfter}};
}

engine::HandRecord fromJson(const json& j) {
    engine::HandRecord h;
    h.id = j.at("id").get<int64_t>();
    h.startedMs = j.value("startedMs", int64_t{0});
    h.table = j.value("table", std::string());
    h.boot = j.value("boot", int64_t{0});
    h.seats = j.value("seats", std::vector<std::string>{});
    h.strengths = j.value("strengths", std::vector<std::string>{});
    h.seedHex = j.value("seed", std::string());
    h.commitment = j.value("commitment", std::string());
    h.faces = j.value("faces", std::vector<std::string>{});
    h.deck = j.value("deck", std::vector<std::string>{});
    for (const auto& m : j.value("moves", json::array()))
        h.moves.push_back({m.at("seat").get<int>(), m.at("kind").get<std::string>(), m.at("cards").get<std::string>()});
    h.finished = j.value("finished", false);
    h.ending = j.value("ending", std::string());
    h.winners = j.value("winners", std::vector<int>{});
    h.payout = j.value("payout", int64_t{0});
    h.balanceAfter = j.value("balanceAfter", int64_t{0});
    return h;
}

fs::path historyFile(const std::string& dataDir) {
    const fs::path dir = dataDir.empty() ? platform::DesktopPlatform::defaultDataDir() : fs::path(dataDir);
    return dir / platform::SqliteHandLedger::kFileName;
}

// The history of a data folder, opened only when it exists (a listing never creates one).
std::unique_ptr<platform::SqliteHandLedger> openHistory(const std::string& dataDir, std::string& error) {
    const fs::path file = historyFile(dataDir);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = fmt::format("no hand history in {} (no hand has been played with this data folder)", file.parent_path().string());
        return nullptr;
    }
    auto ledger = platform::SqliteHandLedger::forReading(file);
    if (!ledger->isOpen()) {
        error = ledger->error();
        return nullptr;
    }
    return ledger;
}

std::string when(int64_t ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

std::string result(const engine::HandRecord& h) {
    if (!h.finished) return "unfinished";
    const bool won = std::find(h.winners.begin(), h.winners.end(), 0) != h.winners.end();
    return fmt::format("{}{}", h.ending, h.ending == "left" ? "" : won ? ", won" : ", lost");
}

std::string signedChips(int64_t v) { return (v > 0 ? "+" : v < 0 ? "-" : "") + GS::FormatNumber(v < 0 ? -v : v); }

}  // namespace

std::string handsToJson(const std::vector<engine::HandRecord>& hands, int indent) {
    json list = json::array();
    for (const auto& h : hands) list.push_back(toJson(h));
    return json{{"format", kExportFormat}, {"version", kExportVersion}, {"hands", list}}.dump(indent) + "\n";
}

std::optional<std::vector<engine::HandRecord>> handsFromJson(const std::string& text, std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    // Read by type: value() throws on a member of another type ("format": 5).
    const auto format = j.find("format"), version = j.find("version"), hands = j.find("hands");
    if (format == j.end() || !format->is_string() || *format != kExportFormat || hands == j.end() ||
        !hands->is_array() || (version != j.end() && !version->is_number_integer())) {
        error = "not an export of tonk history --export";
        return std::nullopt;
    }
    if (version != j.end() && version->get<int64_t>() > kExportVersion) {
        error = fmt::format("written by a newer version (format {})", version->get<int64_t>());
        return std::nullopt;
    }
    std::vector<engine::HandRecord> out;
    try {
        for (const auto& h : j["hands"]) out.push_back(fromJson(h));
    } catch (const json::exception& e) {
        error = fmt::format("a hand is malformed: {}", e.what());
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<engine::HandRecord>> readHands(const std::string& what, const std::string& dataDir,
                                                          std::string& error) {
    const bool isId = !what.empty() && what.size() <= 18 && what.find_first_not_of("0123456789") == std::string::npos;
    if (isId) {
        auto ledger = openHistory(dataDir, error);
        if (!ledger) return std::nullopt;
        auto hand = ledger->find(std::stoll(what));
        if (!hand) {
            error = fmt::format("no hand {} in {}", what, historyFile(dataDir).string());
            return std::nullopt;
        }
        return std::vector<engine::HandRecord>{std::move(*hand)};
    }
    // An export of a long history stays well under this; anything larger is not one.
    constexpr size_t kMaxExportBytes = size_t{1} << 30;
    auto bytes = platform::readWholeFile(what, kMaxExportBytes, error);
    if (!bytes) {
        error = fmt::format("cannot read {}: {}", what, error);
        return std::nullopt;
    }
    auto read = handsFromJson(std::string(bytes->begin(), bytes->end()), error);
    if (!read) error = fmt::format("{}: {}", what, error);
    return read;
}

int runHistoryCommand(int argc, const char* const* argv) {
    CLI::App cli{"Lists the hands this data folder has recorded, oldest first.", "tonk history"};
    std::string dataDir, exportFile;
    size_t lastN = 20;
    bool asJson = false, all = false;
    cli.add_option("--data-dir", dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/tonk)");
    cli.add_option("--last", lastN, "How many of the newest hands to list")->check(cli_checks::kPositive)->capture_default_str();
    cli.add_flag("--all", all, "List every hand");
    cli.add_flag("--json", asJson, "Print JSON (the export format) instead of a table");
    cli.add_option("--export", exportFile, "Write the listed hands to this file, for tonk verify")
        ->check(cli_checks::kNotEmpty);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    engine::log::logger()->set_level(spdlog::level::err);  // failures are printed here
    std::string error;
    auto ledger = openHistory(dataDir, error);
    if (!ledger) {
        fmt::print(stderr, "tonk history: {}\n", error);
        return 1;
    }
    const auto hands = ledger->last(all ? SIZE_MAX : lastN);
    if (!exportFile.empty()) {
        const std::string text = handsToJson(hands, -1);
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (!platform::writeFileAtomically(exportFile, bytes, error)) {
            fmt::print(stderr, "tonk history: cannot write {}: {}\n", exportFile, error);
            return 1;
        }
        fmt::print("{} hand{} written to {}\n", hands.size(), hands.size() == 1 ? "" : "s", exportFile);
        return 0;
    }
    if (asJson) {
        fmt::print("{}", handsToJson(hands));
        return 0;
    }
    if (hands.empty()) {
        fmt::print("no hands recorded yet\n");
        return 0;
    }
    // One layout for the heading and the rows.
    constexpr const char* kRow = "{:>6}  {:16}  {:17}  {:>9}  {:20}  {:>9}  {:>11}  {}\n";
    fmt::print(fmt::runtime(kRow), "hand", "when", "table", "boot", "result", "chips", "balance", "commitment");
    for (const auto& h : hands)
        fmt::print(fmt::runtime(kRow), h.id, when(h.startedMs), h.table,
                   GS::FormatNumber(h.boot), result(h), h.finished ? signedChips(h.payout - h.boot) : "",
                   h.finished ? GS::FormatNumber(h.balanceAfter) : "",
                   h.commitment.empty() ? "(development deal)" : fair::shortCommitment(h.commitment));
    return 0;
}

int runVerifyCommand(int argc, const char* const* argv) {
    CLI::App cli{"Checks dealt hands against their commitments: recomputes each deck from the revealed seed.",
                 "tonk verify"};
    std::string dataDir, what;
    bool quiet = false;
    cli.add_option("HAND", what, "A hand id of this data folder's history, or a file written by tonk history --export")
        ->required();
    cli.add_option("--data-dir", dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/tonk)");
    cli.add_flag("-q,--quiet", quiet, "No progress line on the terminal");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    engine::log::logger()->set_level(spdlog::level::err);  // failures are printed here
    std::string error;
    std::optional<std::vector<engine::HandRecord>> read = readHands(what, dataDir, error);
    if (!read) {
        fmt::print(stderr, "tonk verify: {}\n", error);
        return 2;
    }
    std::vector<engine::HandRecord> hands = std::move(*read);
    const fair::Hasher sha = platform::SqliteHandLedger::digest;
    ProgressLine progress("hands", hands.size(), hands.size() > 1 && ProgressLine::wanted(stderr, quiet));
    size_t passed = 0, unfinished = 0;
    std::string failures, skipped;
    for (size_t i = 0; i < hands.size(); ++i) {
        progress.update(i + 1);
        if (hands.size() > 1 && !hands[i].finished) {
            // The hand still being played (or broken off) has nothing to check yet: it is listed as
            // such, and the finished hands stand or fall on their own.
            ++unfinished;
            skipped += fmt::format("hand {}: not finished, skipped: its seed stays secret until it ends\n", hands[i].id);
            continue;
        }
        const auto verdict = fair::verifyHand(hands[i], sha);
        if (verdict.ok) ++passed;
        if (hands.size() == 1 || !verdict.ok) {
            std::string lines;
            for (const auto& f : verdict.findings) lines += "  " + f + "\n";
            (hands.size() == 1 ? fmt::print("hand {}:\n{}", hands[i].id, lines)
                               : void(failures += fmt::format("hand {}:\n{}", hands[i].id, lines)));
        }
    }
    progress.finish();
    if (!failures.empty()) fmt::print("{}", failures);
    if (!skipped.empty()) fmt::print("{}", skipped);
    const size_t finished = hands.size() - unfinished;
    const bool allPassed = finished > 0 && passed == finished;
    if (hands.size() == 1)
        fmt::print("{}\n", passed == 1 ? "VERIFIED: the deal is the one committed to before it was seen"
                                       : "NOT VERIFIED");
    else if (unfinished == 0)
        fmt::print("{} of {} hands verified{}\n", passed, hands.size(), allPassed ? "" : " — NOT VERIFIED");
    else
        fmt::print("{} of {} finished hands verified{}; {} unfinished hand{} skipped\n", passed, finished,
                   allPassed ? "" : " — NOT VERIFIED", unfinished, unfinished == 1 ? "" : "s");
    return allPassed ? 0 : 1;
}
