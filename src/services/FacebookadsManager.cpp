#include "services/FacebookadsManager.h"

engine::Ref<FacebookadsManager> FacebookadsManager::Inst;

void FacebookadsManager::awake() { Inst = ref<FacebookadsManager>(); }

void FacebookadsManager::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void FacebookadsManager::ShowRewardedVideo() {
    if (!isRewardVideoLoaded) return;
    isRewardVideoLoaded = false;
}
