// Feeds arbitrary bytes to every stored-record reader and the roster reader. The first byte picks
// the reader; whatever reads must write back to text that reads to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "state/PlayerDetail.h"
#include "state/QuestData.h"
#include "state/ROBODetail.h"
#include "state/StoredJson.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
        case 0: {
            QuestData q;
            if (questDataFromText(text, q)) {
                QuestData back;
                check(questDataFromText(questDataToText(q), back));
                check(back == q);
            } else {
                check(q.DailyQuest.empty() && q.MilestoneQuest.empty());
            }
            break;
        }
        case 1: {
            PlayerDetail p;
            if (playerDetailFromText(text, p)) {
                check(p.totalKnockPlay >= 0 && p.totalKnockWin >= 0 && p.totalNoKnockPlay >= 0 && p.totalNoKnockWin >= 0);
                (void)p.getWinKnockPercentage();
                (void)p.getWinNoKnockPercentage();
                PlayerDetail back;
                check(playerDetailFromText(playerDetailToText(p), back));
                check(back == p);
            }
            break;
        }
        case 2: {
            ROBODetail r;
            std::string error;
            if (roboDetailFromText(text, r, &error)) {
                ROBODetail back;
                check(roboDetailFromText(roboDetailToText(r), back));
                check(back.sameAs(r));
            } else {
                check(!error.empty() && r.RoboPlayerDetails.empty());
            }
            break;
        }
        case 3: {
            ROBODetail r = rosterFromText(text);
            // A roster read from the initial text must survive the stored round trip.
            ROBODetail back;
            check(roboDetailFromText(roboDetailToText(r), back));
            check(back.RoboPlayerDetails.size() == r.RoboPlayerDetails.size());
            for (size_t i = 0; i < r.RoboPlayerDetails.size(); ++i) {
                check(back.RoboPlayerDetails[i]->userId == r.RoboPlayerDetails[i]->userId);
                check(back.RoboPlayerDetails[i]->chip == r.RoboPlayerDetails[i]->chip);
            }
            break;
        }
        case 4: {
            if (auto v = stored::parseInt64(text)) check(stored::parseInt64(std::to_string(*v)) == v);
            if (auto v = stored::parseInt32(text)) check(stored::parseInt32(std::to_string(*v)) == v);
            (void)stored::parseVersion(text);
            break;
        }
        case 5: {
            std::string fixed = stored::validUtf8(text);
            check(stored::validUtf8(fixed) == fixed);
            // Repaired text dumps without the replacing handler.
            nlohmann::json j = fixed;
            (void)j.dump();
            break;
        }
    }
    return 0;
}
