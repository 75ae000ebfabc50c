#include "app/TableSimulator.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <cstdlib>
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cards/RobotMove.h"
#include "cards/StrongRobot.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/fakes/FakeHttp.h"
#include "engine/fakes/MemoryHandLedger.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/MemoryPrefs.h"
#include "engine/ui/Button.h"
#include "app/GameAssembly.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/PointerDriver.h"
#include "progression/LevelUpPopup.h"
#include "state/GS.h"
#include "table/CardCell.h"
#include "table/HUDPlayer.h"
#include "table/HitIndicate.h"
#include "table/PlayUI.h"
#include "table/WinUI.h"

namespace {

// The player's seat is given this many boots before each hand (or the game's starting chips).
constexpr int64_t kPlayerBoots = 20;

class SilentAudio : public engine::Audio {
public:
    void play(const std::string&, int) override {}
    void setMuted(bool m) override { muted_ = m; }
    bool muted() const override { return muted_; }

private:
    bool muted_ = false;
};

class SilentAnalytics : public engine::Analytics {
public:
    void logEvent(const std::string&, const engine::EventParams&) override {}
    void setUserProperty(const std::string&, const std::string&) override {}
    void setUserId(const std::string&) override {}
    std::string checkDependencies() override { return {}; }
    void setCollectionEnabled(bool) override {}
    void setSessionTimes(double, double) override {}
};

// A platform that answers like a quiet device and drops what it is asked to show.
class QuietPlatform : public engine::FakePlatform {
public:
    explicit QuietPlatform(const std::string& dir) {
        cache = dir;
        data = dir;
        networkReachable = false;
    }
    void showToast(const std::string&, double) override {}
    void vibrate() override {}
    // The icon file every new game writes is taken as written and not kept.
    bool writePng(const std::string&, const uint8_t*, int width, int height) override { return width > 0 && height > 0; }
};


class Driver {
public:
    Driver(engine::Engine& e, platform::HeadlessRunner& run, const SimulationConfig& cfg, SimulationResult& res)
        : e_(e), run_(run), cfg_(cfg), res_(res) {}

    // Opens the table and plays one hand to its result screen; counts it, or counts it stuck when
    // the table stopped moving.
    void playHand() {
        GS::Inst->LoadPlayScene();
        if (!waitForNewTable()) {
            ++res_.stuck;
            return;
        }
        const double handStart = run_.virtualTime();
        PlayUI* table = PlayUI::Inst.get();
        bool ok = run_.runUntil([this] { return ready(); }, kMaxWait, true);
        while (ok && !WinUI::Inst) {
            if (!act()) {
                ok = false;
                break;
            }
            ok = run_.runUntil([this] { return ready(); }, kMaxWait, true);
            if (run_.virtualTime() - handStart > kMaxHand) ok = false;
        }
        if (!ok || !WinUI::Inst) {
            ++res_.stuck;
            return;
        }
        record(*table);
    }

private:
    static constexpr double kMaxWait = 300;  // virtual seconds a table may stand still
    static constexpr double kMaxHand = 3600;
    static constexpr double kTapGap = 0.41;
    static constexpr int kLongHandTurns = 120;  // keeps separate taps on one card from being a double tap

    bool ready() const {
        if (WinUI::Inst) return true;
        PlayUI* t = PlayUI::Inst.get();
        if (!t || !t->userTurn || t->handOver() || !e_.input().enabled() || LevelUpPopup::Inst) return false;
        for (const auto& r : t->UserCards)
            if (CardCell* c = r.get(); c && e_.tweens().isTweening(c->node())) return false;
        return true;
    }

    void tap(engine::Node& n) {
        handRead_ = false;
        pointer_.tap(n);
    }
    void tapAndPause(engine::Node& n) {
        tap(n);
        run_.advanceJump(kTapGap);
    }
    void drag(engine::Node& n, engine::Vec2 to) {
        handRead_ = false;
        pointer_.drag(n, to, 4);
    }

    // The player's hand as a card list, kept in the Driver's own list (read before the next). The
    // hand changes only in frames, and frames run only in the taps and drags of this Driver: the
    // list read since the last of them (in this action) is the hand.
    const CardList& hand(PlayUI& t) {
        if (!handRead_) RobotMove::fillList(t.UserCards, hand_);
        handRead_ = true;
        return hand_;
    }

    // One action of the player's seat; false when nothing sensible can be done.
    bool act() {
        handRead_ = false;  // the table has run since the last action
        PlayUI& t = *PlayUI::Inst.get();
        HUDPlayer& me = *t.seat(0);
        if (!t.cardTaken) {
            triedMelds_.clear();
            triedHits_.clear();
            turnActions_ = 0;
            const bool decides = playsLikeRobot(t);
            const Policy policy = cfg_.policy;
            if (decides && mayKnock(t) &&
                (policy == Policy::Strong ? strong_robot::knocks(t.viewFor(0))
                                          : me.playerDeadwood() < engine::Random::range(6, 10))) {
                tap(t._knockBtn->node());
                return true;
            }
            bool fromDeck = true;
            if (decides && t.OpenCard) {
                if (policy == Policy::Strong) {
                    fromDeck = strong_robot::drawsFromDeck(t.viewFor(0));
                } else if (policy == Policy::Easy) {
                    fromDeck = easy_robot::drawsFromDeck(t.viewFor(0));
                } else {
                    fromDeck = moves_.RobotChooseCard(hand(t), t.OpenCard->_card, t.spreadCards());
                }
            }
            engine::Node& target = (fromDeck || !t.OpenCard) ? t.deckInitCard->node() : t.OpenCard->node();
            tap(target);
            return true;
        }
        if (++turnActions_ > 60) return false;
        if (!playsLikeRobot(t) || turnActions_ > 30) return discardHighest(t, false);
        if (lowerRaised(t)) return true;
        if (spreadOne(t)) return true;
        if (hitOne(t)) return true;
        return discardRobotChoice(t);
    }

    // Two players who both keep pairs can pass equal cards to each other forever and never draw;
    // past a long hand the seat draws from the deck and throws its highest card, which ends it.
    using Policy = SimulationConfig::Policy;
    bool playsLikeRobot(PlayUI& t) const {
        return cfg_.policy != Policy::Passive && t.turnsPlayed() < kLongHandTurns;
    }

    bool mayKnock(PlayUI& t) const {
        engine::Button* k = t._knockBtn.get();
        return k && k->interactable && k->node().activeInHierarchy();
    }

    bool lowerRaised(PlayUI& t) {
        for (auto& r : t.UserCards)
            if (CardCell* c = r.get(); c && c->isCardUp) {
                tapAndPause(c->node());
                return true;
            }
        return false;
    }

    bool spreadOne(PlayUI& t) {
        // The standard seat's melds are read where the Driver's own moves keep them: nothing
        // else uses those moves while the melds are tapped.
        std::vector<CardList> strongMelds;
        const std::vector<CardList>* melds = &moves_._roboList;
        if (cfg_.policy == Policy::Strong) {
            strongMelds = strong_robot::spreadsToLay(t.viewFor(0));
            melds = &strongMelds;
        } else {
            moves_.MakeAllPossible(hand(t), 3);
        }
        for (const CardList& meld : *melds) {
            if (meld.empty() || !triedMelds_.insert(meld.front()->card_name).second) continue;
            for (const CardRef& c : meld) {
                CardCell* v = t.userCardByName(c->card_name);
                if (!v) return true;
                tapAndPause(v->node());
            }
            engine::Node* hint = t._tableIndicator.get();
            if (hint && hint->activeInHierarchy()) tapAndPause(*hint);
            return true;
        }
        return false;
    }

    bool hitOne(PlayUI& t) {
        const std::vector<CardList>& spreads = t.spreadCards();  // nothing changes them until a hit is tried
        for (const CardRef& card : hand(t)) {
            if (triedHits_.count(card->card_name)) continue;
            for (const CardList& cards : spreads) {
                if (cards.empty() || RobotMove::CheckHitCardsGroupType(cards, card) == GroupType::None) continue;
                triedHits_.insert(card->card_name);
                CardCell* v = t.userCardByName(card->card_name);
                if (!v) return true;
                const CardRef first = cards.front();  // the table's list may be refilled while the tap plays
                tapAndPause(v->node());
                for (auto& m : t._tmpHitList)
                    if (HitIndicate* h = m.get(); h && h->_firstCard && h->_firstCard->card_name == first->card_name) {
                        tapAndPause(h->node());
                        break;
                    }
                return true;
            }
        }
        return false;
    }

    bool discardRobotChoice(PlayUI& t) {
        CardRef pick = cfg_.policy == Policy::Strong ? strong_robot::discard(t.viewFor(0))
                       : cfg_.policy == Policy::Easy ? easy_robot::discard(t.viewFor(0))
                                                     : moves_.backCard(hand(t));
        CardCell* v = pick ? t.userCardByName(pick->card_name) : nullptr;
        if (!v || !t.deckBGRef) return discardHighest(t, false);
        drag(v->node(), platform::PointerDriver::centreOf(*t.deckBGRef));
        return true;
    }

    bool discardHighest(PlayUI& t, bool) {
        CardCell* best = nullptr;
        for (auto& r : t.UserCards)
            if (CardCell* c = r.get(); c && c->_card && (!best || c->_card->card_value > best->_card->card_value)) best = c;
        if (!best) return false;
        if (best->isCardUp) tapAndPause(best->node());  // a raised card would drop on the first tap
        tap(best->node());
        tap(best->node());
        return true;
    }

    int64_t balanceOfSeat(PlayUI& t, int s) const {
        GS& gs = *GS::Inst.get();
        int p = t.playerOfSeat(s);
        if (p == 0) return gs.myProfile.userChip;
        auto& d = gs.roboDetails[static_cast<size_t>(p - 1)]._detail;
        return d ? d->chip : 0;
    }

    // The table has opened (and no result screen is left over).
    bool waitForNewTable() {
        bool ok = run_.runUntil([] { return PlayUI::Inst && !WinUI::Inst; }, 30, true);
        if (!ok) return false;
        PlayUI& t = *PlayUI::Inst.get();
        const int64_t boot = GS::Inst->boot_amount;
        for (int s : t.seatsInPlay()) baseline_[static_cast<size_t>(s)] = balanceOfSeat(t, s) + boot;
        return true;
    }

    void record(PlayUI& t) {
        ++res_.hands;
        switch (t.ending()) {
            case PlayUI::Ending::AutoWin: ++res_.autoWins; break;
            case PlayUI::Ending::DeckEmpty: ++res_.deckEmpty; break;
            case PlayUI::Ending::Knock: ++res_.knocks; break;
            case PlayUI::Ending::Tonk: ++res_.tonks; break;
            case PlayUI::Ending::None: break;
        }
        // The result screen settles when it opens; one frame makes sure it has.
        run_.frame();
        for (int s : t.seatsInPlay()) {
            HUDPlayer* h = t.seat(s);
            if (h && h->isWin) ++res_.seats[static_cast<size_t>(s)].wins;
            res_.seats[static_cast<size_t>(s)].net += balanceOfSeat(t, s) - baseline_[static_cast<size_t>(s)];
        }
        res_.turns += t.turnsPlayed();
    }

    engine::Engine& e_;
    platform::HeadlessRunner& run_;
    platform::PointerDriver pointer_{e_, [this] { run_.frame(); }};
    const SimulationConfig& cfg_;
    SimulationResult& res_;
    RobotMove moves_;
    // This turn's melds (by first card) and hit cards already tried.
    std::set<std::string> triedMelds_, triedHits_;
    CardList hand_;
    bool handRead_ = false;  // hand_ holds the hand: nothing has run since it was read
    int turnActions_ = 0;
    std::array<int64_t, 3> baseline_{};
};

}  // namespace

void SimulationResult::add(const SimulationResult& o) {
    hands += o.hands;
    autoWins += o.autoWins;
    deckEmpty += o.deckEmpty;
    knocks += o.knocks;
    tonks += o.tonks;
    stuck += o.stuck;
    for (size_t s = 0; s < seats.size(); ++s) {
        seats[s].wins += o.seats[s].wins;
        seats[s].net += o.seats[s].net;
    }
    turns += o.turns;
    virtualMicros += o.virtualMicros;
    frames += o.frames;
    partial = partial || o.partial;
}

uint64_t handSeed(uint64_t seed, int hand) {
    // SplitMix64 of the pair: neighbouring hands and seeds get unrelated generators.
    uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(hand) + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// The game a run's hands are played on. The first hand builds it; every later hand restarts it
// (Engine::restart) with new services and starts a new game on it, so that each hand begins as on
// a table of its own: the generator seeded by the run's seed and the hand's number, the balances,
// the roster, the card faces, level and quests as a new game has them. Only what an engine keeps
// for good (the registered scenes and sprites) is built once. Nothing carries over from other
// hands, so a hand plays the same in any part of any split of the run.
class SimulatedTable {
public:
    explicit SimulatedTable(const SimulationConfig& config) : config_(config) {}

    SimulationResult playHand(int hand) {
        // The last hand's game ends first, as it would on its own table, before the new seed.
        if (engine_) engine_->restart(services());
        engine::Random::seed(handSeed(config_.seed, hand));
        if (!engine_) {
            engine_ = std::make_unique<engine::Engine>(services());
            registerGame(*engine_);
        }
        engine::Engine& e = *engine_;
        e.setRenderHook(config_.onFrame);
        e.setNobodyWatching(!config_.watched);
        platform::HeadlessRunner run(e);
        startGame(e, {.collectTimer = false, .rewardedVideos = false});
        run.frame();
        GS& gs = *GS::Inst.get();
        gs.totalPlayer = std::clamp(config_.players, 2, 3);
        gs._gameMode = config_.mode;
        gs.boot_amount = std::max<int64_t>(1, config_.boot);
        gs.addChips(std::max<int64_t>(gs.INITIALCHIP, gs.boot_amount * kPlayerBoots) - gs.myProfile.userChip);
        gs.isVibrateOn = false;
        for (size_t p = 0; p < config_.seats.size() && p < gs.seatStrengths.size(); ++p)
            gs.seatStrengths[p] = config_.seats[p];
        PlayOptions options = gs.playOptions;
        options.speedPercent = config_.speedPercent;
        gs.setPlayOptions(options);

        SimulationResult res;
        Driver driver(e, run, config_, res);
        const double start = run.virtualTime();
        const uint64_t framesBefore = run.frames();
        driver.playHand();
        // Whole microseconds add up exactly in any order, so the parts of a run sum to the whole.
        res.virtualMicros = std::llround((run.virtualTime() - start) * 1e6);
        res.frames = run.frames() - framesBefore;
        return res;
    }

private:
    engine::Services services() const {
        engine::Services s;
        s.prefs = std::make_unique<engine::MemoryPrefs>();
        s.platform = std::make_unique<QuietPlatform>(folder_);
        s.http = std::make_unique<engine::FakeHttp>();
        s.audio = std::make_unique<SilentAudio>();
        s.analytics = std::make_unique<SilentAnalytics>();
        if (config_.ledger) s.ledger = std::make_unique<engine::BorrowedHandLedger>(*config_.ledger);
        return s;
    }

    const SimulationConfig& config_;
    // The platform's cache and data folder, found once for the run.
    const std::string folder_ = (std::filesystem::temp_directory_path() / "tonk-simulate").string();
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

SimulationResult runTableSimulation(const SimulationConfig& config) {
    // Each hand starts a new game, and its start-up notes would repeat once a hand: the run
    // keeps to warnings and errors, and the level is put back afterwards.
    const auto logger = engine::log::logger();
    const auto level = logger->level();
    logger->set_level(std::max(level, spdlog::level::warn));
    struct RestoreLevel {
        std::shared_ptr<spdlog::logger> logger;
        spdlog::level::level_enum level;
        ~RestoreLevel() { logger->set_level(level); }
    } restore{logger, level};
    SimulationResult total;
    const GS::KeptAssets assets;  // every hand's new game reads the same roster file
    SimulatedTable table(config);
    const int shards = std::max(1, config.shards);
    for (int i = std::clamp(config.shard, 0, shards - 1); i < config.hands; i += shards) {
        total.add(table.playHand(i));
        if (config.onHand) config.onHand(total.hands);
        if (config.stop && config.stop->load() && i + shards < config.hands) {
            total.partial = true;
            break;
        }
    }
    return total;
}

int64_t largestBoot(int hands) {
    return std::min(std::numeric_limits<int64_t>::max() / (kPlayerBoots + 3),
                    std::numeric_limits<int64_t>::max() / 3 / std::max(1, hands));
}

int shardHands(int hands, int shard, int shards) {
    if (shards < 1 || shard < 0 || shard >= shards || hands <= shard) return 0;
    return (hands - shard + shards - 1) / shards;
}

namespace {

const char* policyName(SimulationConfig::Policy p) {
    switch (p) {
        case SimulationConfig::Policy::Robot: return "robot";
        case SimulationConfig::Policy::Passive: return "passive";
        case SimulationConfig::Policy::Strong: return "strong";
        case SimulationConfig::Policy::Easy: return "easy";
    }
    return "robot";
}

}  // namespace

std::string seatsText(const std::vector<RobotStrength>& seats) {
    std::string out;
    for (RobotStrength s : seats) {
        if (!out.empty()) out += ',';
        out += robotStrengthName(s);
    }
    return out;
}

bool parseSeats(const std::string& text, int players, std::vector<RobotStrength>& out, std::string& error) {
    out.clear();
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        const std::string name = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        auto s = parseRobotStrength(name);
        if (!s) {
            error = "\"" + name + "\" is not easy, standard or strong";
            return false;
        }
        out.push_back(*s);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (static_cast<int>(out.size()) != players) {
        error = fmt::format("{} seat(s) given for {} players", out.size(), players);
        return false;
    }
    return true;
}

std::string formatSimulationText(const SimulationConfig& c, const SimulationResult& r) {
    std::string out;
    const std::string who = c.seats.empty() ? fmt::format("policy {}", policyName(c.policy)) : "seats " + seatsText(c.seats);
    out += fmt::format("table             {} players, {}, boot {}, {}, seed {}\n", c.players,
                       c.mode == gameMode::NoKnock ? "noknock" : "classic", c.boot, who, c.seed);
    if (c.shards > 1)
        out += fmt::format("shard             {} of {} (hands i of {} with i mod {} = {})\n", c.shard + 1, c.shards, c.hands,
                           c.shards, c.shard);
    out += fmt::format("hands played      {}\n", r.hands);
    out += fmt::format("endings           auto win {}, deck empty {}, knock {}, tonk {}\n", r.autoWins, r.deckEmpty,
                       r.knocks, r.tonks);
    out += "seat              wins        net chips\n";
    for (int s = 0; s < 3; ++s) {
        if (c.players == 2 && s == 1) continue;
        out += fmt::format("  {} {:<13} {:>6} {:>16}\n", s, s == 0 ? "(player)" : "(robot)", r.seats[static_cast<size_t>(s)].wins,
                           r.seats[static_cast<size_t>(s)].net);
    }
    out += fmt::format("average turns     {:.2f}\n", r.averageTurns());
    out += fmt::format("virtual seconds   {:.1f}\n", r.virtualSeconds());
    if (r.stuck) out += fmt::format("stuck hands       {}\n", r.stuck);
    if (r.partial)
        out += fmt::format("PARTIAL           interrupted after {} of {} hands\n", r.hands, shardHands(c.hands, c.shard, c.shards));
    return out;
}

std::string formatSimulationJson(const SimulationConfig& c, const SimulationResult& r) {
    nlohmann::ordered_json j;
    j["players"] = c.players;
    j["mode"] = c.mode == gameMode::NoKnock ? "noknock" : "classic";
    j["boot"] = c.boot;
    j["policy"] = policyName(c.policy);
    if (!c.seats.empty()) j["seatPolicies"] = seatsText(c.seats);
    j["seed"] = c.seed;
    j["hands"] = r.hands;
    j["endings"] = {{"autoWin", r.autoWins}, {"deckEmpty", r.deckEmpty}, {"knock", r.knocks}, {"tonk", r.tonks}};
    auto seats = nlohmann::ordered_json::array();
    for (int s = 0; s < 3; ++s) {
        if (c.players == 2 && s == 1) continue;
        seats.push_back({{"seat", s}, {"wins", r.seats[static_cast<size_t>(s)].wins}, {"net", r.seats[static_cast<size_t>(s)].net}});
    }
    j["seats"] = seats;
    j["turns"] = r.turns;
    j["averageTurns"] = r.averageTurns();
    j["virtualSeconds"] = r.virtualSeconds();
    j["stuck"] = r.stuck;
    j["frames"] = r.frames;
    // Only an interrupted run carries the mark, so complete runs print exactly what they always did.
    if (r.partial) {
        j["partial"] = true;
        j["handsRequested"] = shardHands(c.hands, c.shard, c.shards);
    }
    // A part of a split run says which, and keeps its time in exact units for the merge.
    if (c.shards > 1) {
        j["shard"] = fmt::format("{}/{}", c.shard + 1, c.shards);
        j["runHands"] = c.hands;
        j["virtualMicros"] = r.virtualMicros;
    }
    return j.dump();
}

bool parseSimulationJson(const std::string& text, SimulationConfig& c, SimulationResult& r, std::string& error) {
    const std::string line = text.substr(0, text.find('\n'));
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON result of tonk simulate";
        return false;
    }
    try {
        c = SimulationConfig{};
        r = SimulationResult{};
        c.players = j.at("players").get<int>();
        c.mode = j.at("mode").get<std::string>() == "noknock" ? gameMode::NoKnock : gameMode::Classic;
        c.boot = j.at("boot").get<int64_t>();
        const std::string policy = j.at("policy").get<std::string>();
        bool known = false;
        for (auto p : {SimulationConfig::Policy::Robot, SimulationConfig::Policy::Passive, SimulationConfig::Policy::Strong,
                       SimulationConfig::Policy::Easy})
            if (policy == policyName(p)) {
                c.policy = p;
                known = true;
            }
        if (!known) throw std::runtime_error("unknown policy " + policy);
        if (j.contains("seatPolicies") && !parseSeats(j.at("seatPolicies").get<std::string>(), c.players, c.seats, error))
            return false;
        c.seed = j.at("seed").get<uint64_t>();
        r.hands = j.at("hands").get<int>();
        const auto& e = j.at("endings");
        r.autoWins = e.at("autoWin").get<int>();
        r.deckEmpty = e.at("deckEmpty").get<int>();
        r.knocks = e.at("knock").get<int>();
        r.tonks = e.at("tonk").get<int>();
        for (const auto& s : j.at("seats")) {
            const int seat = s.at("seat").get<int>();
            if (seat < 0 || seat > 2) throw std::runtime_error("seat out of range");
            r.seats[static_cast<size_t>(seat)] = {s.at("wins").get<int>(), s.at("net").get<int64_t>()};
        }
        r.turns = j.at("turns").get<int64_t>();
        r.virtualMicros = std::llround(j.at("virtualSeconds").get<double>() * 1e6);
        r.stuck = j.at("stuck").get<int>();
        r.frames = j.at("frames").get<uint64_t>();
        r.partial = j.value("partial", false);
        c.hands = j.value("handsRequested", r.hands);
        if (j.contains("shard")) {
            const std::string shard = j.at("shard").get<std::string>();
            const size_t slash = shard.find('/');
            if (slash == std::string::npos) throw std::runtime_error("shard is not K/N");
            c.shard = std::stoi(shard.substr(0, slash)) - 1;
            c.shards = std::stoi(shard.substr(slash + 1));
            if (c.shards < 1 || c.shards > kMaxShards || c.shard < 0 || c.shard >= c.shards)
                throw std::runtime_error("shard " + shard + " is out of range");
            c.hands = j.at("runHands").get<int>();
            r.virtualMicros = j.at("virtualMicros").get<int64_t>();
        }
    } catch (const std::exception& ex) {
        error = std::string("not a complete result of tonk simulate: ") + ex.what();
        return false;
    }
    return true;
}

bool mergeShards(const std::vector<std::string>& texts, SimulationConfig& config, SimulationResult& result,
                 std::string& error) {
    if (texts.empty()) {
        error = "no results to merge";
        return false;
    }
    std::vector<bool> seen;
    for (size_t i = 0; i < texts.size(); ++i) {
        SimulationConfig c;
        SimulationResult r;
        if (!parseSimulationJson(texts[i], c, r, error)) {
            error = fmt::format("part {}: {}", i + 1, error);
            return false;
        }
        if (i == 0) {
            config = c;
            seen.assign(static_cast<size_t>(c.shards), false);
        } else if (c.players != config.players || c.mode != config.mode || c.boot != config.boot ||
                   c.policy != config.policy || c.seats != config.seats || c.seed != config.seed ||
                   c.hands != config.hands || c.shards != config.shards) {
            error = fmt::format("part {} comes from another run than part 1", i + 1);
            return false;
        }
        if (seen[static_cast<size_t>(c.shard)]) {
            error = fmt::format("shard {}/{} is given twice", c.shard + 1, c.shards);
            return false;
        }
        seen[static_cast<size_t>(c.shard)] = true;
        // A damaged or edited part: the hands it played (or gave up as stuck) must be its share
        // of the run, all of them unless it was interrupted. A whole run states no share.
        const int share = shardHands(c.hands, c.shard, c.shards);
        const bool statesShare = c.shards > 1 || r.partial;
        const int64_t held = int64_t{r.hands} + r.stuck;
        if (r.hands < 0 || r.stuck < 0 || (statesShare && (held > share || (!r.partial && held != share)))) {
            error = fmt::format("part {}: shard {}/{} holds {} hands where its share of the run is {}", i + 1,
                                c.shard + 1, c.shards, held, share);
            return false;
        }
        result.add(r);
    }
    for (size_t k = 0; k < seen.size(); ++k)
        if (!seen[k]) {
            error = fmt::format("shard {}/{} is missing", k + 1, seen.size());
            return false;
        }
    config.shard = 0;
    config.shards = 1;
    return true;
}
