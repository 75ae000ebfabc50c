#include "services/VideoPayout.h"

#include "services/VideoRewards.h"
#include "state/GS.h"

std::optional<int64_t> VideoPayout::pay(const std::function<int64_t()>& draw) {
    bool spinOpen = freeSpinOpen && freeSpinOpen();
    if (videoreward::rewardFor(spinOpen) == videoreward::Reward::FreeSpin) {
        onFreeSpin();
        return std::nullopt;
    }
    int64_t chips = draw();
    if (GS* gs = GS::Inst.get()) gs->addChips(chips);
    onChipsPaid(chips);
    return chips;
}
