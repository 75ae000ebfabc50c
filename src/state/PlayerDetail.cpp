#include "state/PlayerDetail.h"

#include "state/StoredJson.h"

namespace {
// 64-bit so that huge stored counters cannot overflow; the same result wherever 32 bits suffice.
std::string winPercentage(int32_t plays, int32_t wins) {
    if (plays == 0 || wins == 0) return "0";
    return std::to_string(static_cast<int64_t>(wins) * 100 / plays);
}

void clampCount(int32_t& c) {
    if (c < 0) c = 0;
}
}  // namespace

std::string PlayerDetail::getWinKnockPercentage() const { return winPercentage(totalKnockPlay, totalKnockWin); }
std::string PlayerDetail::getWinNoKnockPercentage() const { return winPercentage(totalNoKnockPlay, totalNoKnockWin); }

std::string playerDetailToText(const PlayerDetail& p) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["UserName"] = p.UserName;
    j["userChip"] = p.userChip;
    j["profileUrl"] = p.profileUrl;
    j["totalKnockPlay"] = p.totalKnockPlay;
    j["totalKnockWin"] = p.totalKnockWin;
    j["totalNoKnockPlay"] = p.totalNoKnockPlay;
    j["totalNoKnockWin"] = p.totalNoKnockWin;
    j["isFBLogin"] = p.isFBLogin;
    return stored::dump(j);
}

bool playerDetailFromText(const std::string& text, PlayerDetail& out) {
    out = PlayerDetail{};
    auto j = stored::parseObject(text);
    if (!j) return false;
    stored::readString(*j, "UserName", out.UserName);
    stored::readInt(*j, "userChip", out.userChip);
    stored::readString(*j, "profileUrl", out.profileUrl);
    stored::readInt(*j, "totalKnockPlay", out.totalKnockPlay);
    stored::readInt(*j, "totalKnockWin", out.totalKnockWin);
    stored::readInt(*j, "totalNoKnockPlay", out.totalNoKnockPlay);
    stored::readInt(*j, "totalNoKnockWin", out.totalNoKnockWin);
    stored::readBool(*j, "isFBLogin", out.isFBLogin);
    for (int32_t* c : {&out.totalKnockPlay, &out.totalKnockWin, &out.totalNoKnockPlay, &out.totalNoKnockWin})
        clampCount(*c);
    return true;
}
