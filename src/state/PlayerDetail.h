#pragma once
// The local player's profile and statistics. Field order is the stored order.
#include <cstdint>
#include <string>

struct PlayerDetail {
    std::string UserName;          // display name
    int64_t userChip = 50000;      // chip balance
    std::string profileUrl;        // picture link, stored and restored only
    int32_t totalKnockPlay = 0;    // tables started in Classic mode
    int32_t totalKnockWin = 0;     // Classic wins
    int32_t totalNoKnockPlay = 0;  // tables started in No Knock mode
    int32_t totalNoKnockWin = 0;   // No Knock wins
    bool isFBLogin = false;        // legacy sign-in flag

    // Classic win rate in whole percent as plain text ("0" without plays or wins).
    std::string getWinKnockPercentage() const;
    // No Knock win rate in whole percent as plain text ("0" without plays or wins).
    std::string getWinNoKnockPercentage() const;

    bool operator==(const PlayerDetail&) const = default;
};

// Compact JSON of the record in field order; isFBLogin as a plain boolean.
std::string playerDetailToText(const PlayerDetail& p);
// Reads a stored record leniently (any member order, defaults for missing or mistyped
// members, negative counters as 0). False, with `out` a new record, when the text is not an object.
bool playerDetailFromText(const std::string& text, PlayerDetail& out);
