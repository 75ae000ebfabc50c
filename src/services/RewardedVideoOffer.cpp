#include "services/RewardedVideoOffer.h"

#include "services/FacebookadsManager.h"
#include "services/VideoRewards.h"
#include "services/YodoManager.h"

namespace RewardedVideoOffer {

bool Play() {
    FacebookadsManager* a = FacebookadsManager::Inst.get();
    YodoManager* b = YodoManager::Inst.get();
    switch (videoreward::chooseSource(a && a->isRewardVideoLoaded, b && b->isRewardAvailable())) {
        case videoreward::Source::Network: a->ShowRewardedVideo(); return true;
        case videoreward::Source::Mediation: b->showRewardVideo(); return true;
        case videoreward::Source::None: break;
    }
    return false;
}

}  // namespace RewardedVideoOffer
