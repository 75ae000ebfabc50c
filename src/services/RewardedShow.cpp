#include "services/RewardedShow.h"

void RewardedShow::begin(uint64_t serial) {
    serial_ = serial;
    phase_ = serial ? Phase::Showing : Phase::Idle;
}

bool RewardedShow::complete(uint64_t serial) {
    if (!current(serial) || phase_ != Phase::Showing) return false;
    phase_ = Phase::Completed;
    return true;
}

RewardedShow::Close RewardedShow::close(uint64_t serial) {
    if (!current(serial)) return Close::Stray;
    Close result = phase_ == Phase::Completed ? Close::AfterCompletion : Close::Early;
    phase_ = Phase::Idle;
    return result;
}

bool RewardedShow::screenDestroyed(uint64_t serial) {
    if (!current(serial)) return false;
    bool unpaid = phase_ == Phase::Showing;
    phase_ = Phase::Idle;
    return unpaid;
}
