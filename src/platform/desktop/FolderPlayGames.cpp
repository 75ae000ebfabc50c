#include "platform/desktop/FolderPlayGames.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/desktop/AtomicFile.h"
#include "engine/HomeDir.h"

namespace platform {
namespace fs = std::filesystem;
using engine::PlayGamesStatus;
using engine::SavedGame;

namespace {

constexpr size_t kMaxSlotFile = 4u << 20;
constexpr size_t kMaxSlotData = 3u << 20;
constexpr size_t kMaxSmallFile = 1u << 20;  // account and leaderboard files
constexpr char kMagic[8] = {'T', 'O', 'N', 'K', 'S', 'L', 'O', 'T'};
constexpr uint8_t kSlotVersion = 1;
// A write's temporary older than this is left over, whoever wrote it: writes take milliseconds.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

std::optional<nlohmann::json> readJson(const fs::path& file, std::string& error) {
    auto bytes = readWholeFile(file, kMaxSmallFile, error);
    if (!bytes) return std::nullopt;
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = fmt::format("{} is not a JSON object", file.string());
        return std::nullopt;
    }
    return j;
}

bool writeJson(const fs::path& file, const nlohmann::json& j, std::string& error) {
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return writeFileAtomically(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}

std::string randomPlayerId() {
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    return fmt::format("{:016x}", gen());
}

bool isPlayerId(const std::string& s) {
    return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool getU32(const std::vector<uint8_t>& in, size_t& pos, uint32_t& v) {
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[pos + i]) << (8 * i);
    pos += 4;
    return true;
}

// Whether a file in the slots folder is a copy of slot `name`: the slot itself, or the name
// followed by a space or a dot (what folder-sync tools insert) and ending in ".slot".
bool isCopyOf(const std::string& file, const std::string& name) {
    const std::string ext = ".slot";
    if (file.size() < name.size() + ext.size() || file.compare(0, name.size(), name) != 0) return false;
    if (file.compare(file.size() - ext.size(), ext.size(), ext) != 0) return false;
    if (file.size() == name.size() + ext.size()) return true;
    const char next = file[name.size()];
    return next == ' ' || next == '.';
}

// Moves a file that cannot be read out of the way as "<file>.broken" ("-2", "-3"… when an earlier
// one is kept there already), so that a damaged copy never replaces another.
void setAside(const fs::path& file) {
    fs::path target = file.string() + ".broken";
    for (int n = 2; fs::exists(target); ++n) target = file.string() + ".broken-" + std::to_string(n);
    std::error_code ignored;
    fs::rename(file, target, ignored);
}

}  // namespace

FolderPlayGames::FolderPlayGames(Options options) : options_(std::move(options)) {
    if (options_.cloudDir.empty()) options_.cloudDir = defaultCloudDir();
    if (options_.leaderboardDir.empty()) options_.leaderboardDir = options_.cloudDir / "leaderboards";
    if (!options_.clock) {
        options_.clock = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    }
}

fs::path FolderPlayGames::defaultCloudDir() {
    const fs::path data = engine::xdgBaseDir("XDG_DATA_HOME", ".local/share");
    return (data.empty() ? fs::temp_directory_path() / ".local/share" : data) / "tonk-cloud";
}

bool FolderPlayGames::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

fs::path FolderPlayGames::slotFile(const std::string& name) const { return options_.cloudDir / "slots" / (name + ".slot"); }

fs::path FolderPlayGames::boardFile(const std::string& id) const { return options_.leaderboardDir / (id + ".json"); }

void FolderPlayGames::debug(const std::string& what) const {
    if (config_.debugLog) engine::log::info("play-games: {}", what);
}

void FolderPlayGames::configure(const Config& config) {
    config_ = config;
    debug(fmt::format("configured, saved games {}", config.savedGames ? "on" : "off"));
}

// The folder is usable when the account file can be read (or created) and written back.
bool FolderPlayGames::signIn(std::string& error) {
    std::error_code ec;
    fs::create_directories(options_.cloudDir / "slots", ec);
    if (ec) {
        error = fmt::format("cannot create {}: {}", (options_.cloudDir / "slots").string(), ec.message());
        return false;
    }
    // What a writer killed mid-write left behind (here or by another installation) goes.
    for (const fs::path& dir : {options_.cloudDir, options_.cloudDir / "slots", options_.leaderboardDir})
        removeStaleTemporaries(dir, kStaleTemporaryAge);
    const fs::path account = options_.cloudDir / "account.json";
    std::string id, name;
    if (fs::exists(account, ec)) {
        std::string readError;
        if (auto j = readJson(account, readError)) {
            if (auto it = j->find("playerId"); it != j->end() && it->is_string()) id = it->get<std::string>();
            if (auto it = j->find("displayName"); it != j->end() && it->is_string()) name = it->get<std::string>();
        } else {
            engine::log::warn("play-games: {}; a new account is made", readError);
        }
    }
    if (!isPlayerId(id)) id = randomPlayerId();
    if (!options_.playerName.empty()) name = options_.playerName;
    if (name.empty()) {
        const char* user = std::getenv("USER");
        name = user && *user ? user : "Player";
    }
    if (!writeJson(account, {{"playerId", id}, {"displayName", name}}, error)) return false;
    playerId_ = id;
    playerName_ = name;
    return true;
}

void FolderPlayGames::authenticate(AuthCallback done) {
    std::string error;
    const bool ok = signIn(error);
    signedIn_ = ok;
    if (!ok) engine::log::warn("play-games: sign-in failed: {}", error);
    else debug(fmt::format("signed in as {} ({})", playerName_, options_.cloudDir.string()));
    calls_.post([done, ok] { if (done) done(ok); });
}

PlayGamesStatus FolderPlayGames::gate(const std::string& name, bool needsSlots) const {
    if (!signedIn_) return PlayGamesStatus::NotAuthenticated;
    if (!isValidName(name) || (needsSlots && !config_.savedGames)) return PlayGamesStatus::BadRequest;
    return PlayGamesStatus::Success;
}

// --- leaderboards --------------------------------------------------------------------------

std::vector<FolderPlayGames::Entry> FolderPlayGames::loadBoard(const std::string& id) {
    std::vector<Entry> out;
    const fs::path file = boardFile(id);
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;
    std::string error;
    auto j = readJson(file, error);
    const nlohmann::json* scores = nullptr;
    if (j) {
        auto it = j->find("scores");
        if (it != j->end() && it->is_array()) scores = &*it;
    }
    if (!scores) {
        // Kept aside for whoever wants to look; the board starts again.
        engine::log::warn("play-games: leaderboard {} unreadable ({}); set aside", file.string(), error);
        setAside(file);
        return out;
    }
    for (const auto& e : *scores) {
        if (!e.is_object()) continue;
        Entry x;
        auto str = [&](const char* k, std::string& v) {
            if (auto it = e.find(k); it != e.end() && it->is_string()) v = it->get<std::string>();
        };
        auto num = [&](const char* k, int64_t& v) {
            if (auto it = e.find(k); it != e.end() && it->is_number_integer()) v = it->get<int64_t>();
        };
        str("playerId", x.playerId);
        str("name", x.name);
        num("score", x.score);
        num("updatedUnixMs", x.updatedUnixMs);
        if (isPlayerId(x.playerId) &&
            std::none_of(out.begin(), out.end(), [&](const Entry& o) { return o.playerId == x.playerId; }))
            out.push_back(std::move(x));
    }
    return out;
}

void FolderPlayGames::reportScore(const std::string& id, int64_t score, StatusCallback done) {
    PlayGamesStatus st = gate(id, false);
    if (st == PlayGamesStatus::Success) {
        std::vector<Entry> board = loadBoard(id);
        auto it = std::find_if(board.begin(), board.end(), [&](const Entry& e) { return e.playerId == playerId_; });
        if (it == board.end()) {
            board.push_back({playerId_, playerName_, score, options_.clock()});
        } else {
            it->name = playerName_;
            if (score > it->score) {
                it->score = score;
                it->updatedUnixMs = options_.clock();
            }
        }
        nlohmann::json rows = nlohmann::json::array();
        for (const Entry& e : board)
            rows.push_back({{"playerId", e.playerId}, {"name", e.name}, {"score", e.score}, {"updatedUnixMs", e.updatedUnixMs}});
        std::error_code ec;
        fs::create_directories(options_.leaderboardDir, ec);
        std::string error;
        if (!writeJson(boardFile(id), {{"id", id}, {"scores", rows}}, error)) {
            engine::log::warn("play-games: score not stored: {}", error);
            st = PlayGamesStatus::Failed;
        } else {
            debug(fmt::format("score {} posted to {}", score, id));
        }
    }
    calls_.post([done, st] { if (done) done(st); });
}

void FolderPlayGames::showLeaderboard(const std::string& id, LeaderboardCallback present) {
    const PlayGamesStatus st = gate(id, false);
    std::vector<engine::LeaderboardRow> rows;
    if (st == PlayGamesStatus::Success) {
        std::vector<Entry> board = loadBoard(id);
        std::stable_sort(board.begin(), board.end(), [](const Entry& a, const Entry& b) {
            if (a.score != b.score) return a.score > b.score;
            return a.updatedUnixMs < b.updatedUnixMs;  // who got there first ranks first
        });
        for (size_t i = 0; i < board.size(); ++i) {
            // Equal scores share a rank (1, 2, 2, 4).
            const int32_t rank = i > 0 && board[i].score == board[i - 1].score ? rows.back().rank : static_cast<int32_t>(i + 1);
            rows.push_back({rank, board[i].name, board[i].score, board[i].playerId == playerId_});
        }
    }
    calls_.post([present, st, rows = std::move(rows)] { if (present) present(st, rows); });
}

// --- saved games -------------------------------------------------------------------------

std::vector<uint8_t> FolderPlayGames::encodeSlotFile(const SlotFile& f) {
    const std::string meta = nlohmann::json{{"description", f.meta.description},
                                            {"playedTimeMs", f.meta.playedTimeMs},
                                            {"modifiedUnixMs", f.meta.modifiedUnixMs}}
                                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kSlotVersion);
    putU32(out, static_cast<uint32_t>(meta.size()));
    out.insert(out.end(), meta.begin(), meta.end());
    putU32(out, static_cast<uint32_t>(f.data.size()));
    out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}

std::optional<FolderPlayGames::SlotFile> FolderPlayGames::decodeSlotFile(const std::vector<uint8_t>& in) {
    if (in.size() < sizeof kMagic + 1 || !std::equal(std::begin(kMagic), std::end(kMagic), in.begin()) ||
        in[sizeof kMagic] != kSlotVersion)
        return std::nullopt;
    size_t pos = sizeof kMagic + 1;
    uint32_t metaLen = 0, dataLen = 0;
    if (!getU32(in, pos, metaLen) || in.size() - pos < metaLen) return std::nullopt;
    auto meta = nlohmann::json::parse(in.begin() + static_cast<long>(pos), in.begin() + static_cast<long>(pos + metaLen),
                                      nullptr, false);
    pos += metaLen;
    if (!getU32(in, pos, dataLen) || in.size() - pos != dataLen || !meta.is_object()) return std::nullopt;
    SlotFile f;
    auto d = meta.find("description");
    auto p = meta.find("playedTimeMs");
    auto m = meta.find("modifiedUnixMs");
    if (d == meta.end() || !d->is_string() || p == meta.end() || !p->is_number_integer() || m == meta.end() ||
        !m->is_number_integer())
        return std::nullopt;
    f.meta.description = d->get<std::string>();
    f.meta.playedTimeMs = std::max<int64_t>(0, p->get<int64_t>());
    f.meta.modifiedUnixMs = m->get<int64_t>();
    f.data.assign(in.begin() + static_cast<long>(pos), in.end());
    return f;
}

void FolderPlayGames::openSlot(const std::string& name, engine::SlotConflictPolicy policy, OpenCallback done) {
    PlayGamesStatus st = gate(name, true);
    SavedGame result;
    result.name = name;
    if (st == PlayGamesStatus::Success) {
        const fs::path dir = options_.cloudDir / "slots";
        const fs::path canonical = slotFile(name);
        struct Copy { fs::path file; SlotFile content; };
        std::vector<Copy> copies;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            if (!isCopyOf(file, name)) continue;
            std::string error;
            auto bytes = readWholeFile(it->path(), kMaxSlotFile, error);
            std::optional<SlotFile> content = bytes ? decodeSlotFile(*bytes) : std::nullopt;
            if (!content) {
                engine::log::warn("play-games: slot file {} unreadable ({}); set aside", it->path().string(),
                                  error.empty() ? "not a saved-game slot" : error);
                setAside(it->path());
                continue;
            }
            copies.push_back({it->path(), std::move(*content)});
        }
        if (ec) {
            engine::log::warn("play-games: cannot list {}: {}", dir.string(), ec.message());
            st = PlayGamesStatus::Failed;
        }
        // The winner: longest played time (or newest commit); ties keep the slot itself.
        auto better = [&](const Copy& a, const Copy& b) {
            const bool byTime = policy == engine::SlotConflictPolicy::LongestPlaytime;
            const int64_t ka = byTime ? a.content.meta.playedTimeMs : a.content.meta.modifiedUnixMs;
            const int64_t kb = byTime ? b.content.meta.playedTimeMs : b.content.meta.modifiedUnixMs;
            if (ka != kb) return ka > kb;
            return a.file == canonical && b.file != canonical;
        };
        std::sort(copies.begin(), copies.end(), better);
        if (st == PlayGamesStatus::Success && !copies.empty()) {
            const Copy& win = copies.front();
            result.description = win.content.meta.description;
            result.playedTimeMs = win.content.meta.playedTimeMs;
            result.modifiedUnixMs = win.content.meta.modifiedUnixMs;
            const bool conflict = copies.size() > 1 || win.file != canonical;
            std::string error;
            if (conflict && win.file != canonical &&
                !writeFileAtomically(canonical, encodeSlotFile(win.content), error)) {
                engine::log::warn("play-games: conflict on {} not resolved: {}", name, error);
                st = PlayGamesStatus::Failed;
            } else if (conflict) {
                for (const Copy& c : copies)
                    if (c.file != canonical) fs::remove(c.file, ec);
                debug(fmt::format("slot {}: {} copies resolved", name, copies.size()));
            }
        }
    }
    calls_.post([done, st, result] { if (done) done(st, result); });
}

void FolderPlayGames::readSlot(const SavedGame& slot, ReadCallback done) {
    PlayGamesStatus st = gate(slot.name, true);
    std::vector<uint8_t> data;
    if (st == PlayGamesStatus::Success) {
        const fs::path file = slotFile(slot.name);
        std::error_code ec;
        if (fs::exists(file, ec)) {
            std::string error;
            auto bytes = readWholeFile(file, kMaxSlotFile, error);
            auto content = bytes ? decodeSlotFile(*bytes) : std::nullopt;
            if (content) data = std::move(content->data);
            else {
                engine::log::warn("play-games: cannot read slot {}: {}", slot.name, error.empty() ? "damaged" : error);
                st = PlayGamesStatus::Failed;
            }
        }
    }
    calls_.post([done, st, data = std::move(data)] { if (done) done(st, data); });
}

void FolderPlayGames::commitSlot(const SavedGame& slot, const engine::SavedGameUpdate& update,
                                 std::vector<uint8_t> data, CommitCallback done) {
    PlayGamesStatus st = gate(slot.name, true);
    if (st == PlayGamesStatus::Success && data.size() > kMaxSlotData) st = PlayGamesStatus::BadRequest;
    SavedGame result = slot;
    if (st == PlayGamesStatus::Success) {
        SlotFile f;
        f.meta.description = update.description;
        f.meta.playedTimeMs = std::max<int64_t>(0, update.playedTimeMs);
        f.meta.modifiedUnixMs = options_.clock();
        f.data = std::move(data);
        std::string error;
        removeStaleTemporaries(slotFile(slot.name).parent_path(), kStaleTemporaryAge);
        if (writeFileAtomically(slotFile(slot.name), encodeSlotFile(f), error)) {
            result.description = f.meta.description;
            result.playedTimeMs = f.meta.playedTimeMs;
            result.modifiedUnixMs = f.meta.modifiedUnixMs;
            debug(fmt::format("slot {} committed, {} bytes", slot.name, f.data.size()));
        } else {
            engine::log::warn("play-games: slot {} not committed: {}", slot.name, error);
            st = PlayGamesStatus::Failed;
        }
    }
    calls_.post([done, st, result] { if (done) done(st, result); });
}

}  // namespace platform
