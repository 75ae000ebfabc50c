#include "lobby/Preloader.h"

#include "engine/Node.h"
#include "engine/ui/Image.h"

engine::Ref<Preloader> Preloader::Inst;

void Preloader::awake() {
    Inst = ref<Preloader>();
    if (!child) child = node().ref();
}

void Preloader::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void Preloader::PreloaderOnOff(bool isOn) {
    node().setAsLastSibling();
    node().setLocalScale(isOn ? engine::Vec3::one() : engine::Vec3::zero());
    if (auto* c = child.get()) c->setActive(isOn);
}

void Preloader::SetIfPresent(bool isOn) {
    if (auto* p = Inst.get()) p->PreloaderOnOff(isOn);
}
