#pragma once
// Play-games stand-in: a cloud in memory. Sign-in is refused unless a test allows it, so a game
// without a configured service behaves as one whose player cannot sign in.
#include <map>
#include <string>
#include <vector>

#include "engine/DeferredCalls.h"
#include "engine/PlayGames.h"

namespace engine {

class FakePlayGames : public PlayGames {
public:
    struct Score { std::string leaderboardId; int64_t score; };
    struct Slot { SavedGame meta; std::vector<uint8_t> data; };

    bool allowSignIn = false;
    bool leaderboardFails = false;  // the leaderboard cannot be read (a store failure)
    Config config;
    int configured = 0;
    int signInAttempts = 0;
    int leaderboardsShown = 0;
    std::vector<Score> scores;        // every post that was accepted
    std::map<std::string, Slot> slots;  // the cloud's slots by name
    int commits = 0;

    void configure(const Config& c) override { config = c; ++configured; }
    void authenticate(AuthCallback done) override {
        ++signInAttempts;
        const bool ok = allowSignIn;
        signedIn_ = signedIn_ || ok;
        answer([done, ok] { if (done) done(ok); });
    }
    bool isAuthenticated() const override { return signedIn_; }
    void reportScore(const std::string& id, int64_t score, StatusCallback done) override {
        const auto st = signedIn_ ? PlayGamesStatus::Success : PlayGamesStatus::NotAuthenticated;
        if (signedIn_) scores.push_back({id, score});
        answer([done, st] { if (done) done(st); });
    }
    void showLeaderboard(const std::string& id, LeaderboardCallback present) override {
        std::vector<LeaderboardRow> rows;
        int64_t best = 0;
        bool any = false;
        for (const Score& s : scores)
            if (s.leaderboardId == id && (!any || s.score > best)) { best = s.score; any = true; }
        if (any) rows.push_back({1, "You", best, true});
        auto st = signedIn_ ? PlayGamesStatus::Success : PlayGamesStatus::NotAuthenticated;
        if (signedIn_ && leaderboardFails) st = PlayGamesStatus::Failed;
        if (st == PlayGamesStatus::Success) ++leaderboardsShown;
        answer([present, st, rows] { if (present) present(st, rows); });
    }
    void openSlot(const std::string& name, SlotConflictPolicy, OpenCallback done) override {
        SavedGame meta;
        meta.name = name;
        if (auto it = slots.find(name); it != slots.end()) meta = it->second.meta;
        const auto st = signedIn_ ? PlayGamesStatus::Success : PlayGamesStatus::NotAuthenticated;
        answer([done, st, meta] { if (done) done(st, meta); });
    }
    void readSlot(const SavedGame& slot, ReadCallback done) override {
        std::vector<uint8_t> data;
        if (auto it = slots.find(slot.name); it != slots.end()) data = it->second.data;
        const auto st = signedIn_ ? PlayGamesStatus::Success : PlayGamesStatus::NotAuthenticated;
        answer([done, st, data] { if (done) done(st, data); });
    }
    void commitSlot(const SavedGame& slot, const SavedGameUpdate& u, std::vector<uint8_t> data,
                    CommitCallback done) override {
        auto st = signedIn_ ? PlayGamesStatus::Success : PlayGamesStatus::NotAuthenticated;
        SavedGame meta = slot;
        if (signedIn_) {
            meta.playedTimeMs = u.playedTimeMs;
            meta.description = u.description;
            meta.modifiedUnixMs = ++commits;
            slots[slot.name] = {meta, std::move(data)};
        }
        answer([done, st, meta] { if (done) done(st, meta); });
    }
    FakePlayGames() { noteQueue(false); }
    void poll() override {
        calls_.runAll();
        noteQueue(!calls_.empty());  // answers may have asked again
    }
    bool busy() const override { return !calls_.empty(); }

private:
    void answer(std::function<void()> fn) {
        calls_.post(std::move(fn));
        noteQueue(true);
    }
    bool signedIn_ = false;
    DeferredCalls calls_;
};

}  // namespace engine
