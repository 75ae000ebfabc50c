#include "services/YodoManager.h"

engine::Ref<YodoManager> YodoManager::Inst;

void YodoManager::awake() { Inst = ref<YodoManager>(); }

void YodoManager::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void YodoManager::ShowRewardedVideo() {
    if (!available_) return;
    available_ = false;
}
