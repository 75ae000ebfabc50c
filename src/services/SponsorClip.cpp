#include "services/SponsorClip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cards/CardFaces.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

engine::Ref<SponsorClip> SponsorClip::Inst;

namespace {

constexpr double kLoopSeconds = 4.0;  // one round of the card trick, one tip
constexpr float kPi = 3.14159265f;
const engine::Color kInk{0.96f, 0.93f, 0.82f, 1};

float smooth(double t) {
    float x = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return x * x * (3 - 2 * x);
}

engine::Image& image(engine::Node& parent, const char* name, const std::string& sprite, engine::Vec2 size,
                     engine::Vec3 pos) {
    engine::Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    return n.addComponent<engine::Image>(sprite);
}

engine::Text& label(engine::Node& parent, const char* name, const std::string& text, float fontSize,
                    engine::Vec2 size, engine::Vec3 pos) {
    engine::Node& n = parent.createChild(name);
    n.setSize(size);
    n.setLocalPosition(pos);
    auto& t = n.addComponent<engine::Text>(text, fontSize);
    t.color = kInk;
    return t;
}

}  // namespace

const std::array<SponsorClip::Tip, 5>& SponsorClip::Tips() {
    static const std::array<Tip, 5> tips = {{
        {"Three cards of one suit in a row make a spread: lay it down to shed them.", {"L_7", "L_8", "L_9"}},
        {"Three cards of the same value make a spread too, whatever their suits.", {"K_12", "L_12", "C_12"}},
        {"Hit a single card onto any spread on the table to shrink your hand.", {"F_4", "F_5", "F_6"}},
        {"Empty your hand and you tonk: the hand ends at once.", {"C_1", "K_1", "F_1"}},
        {"Deadwood is the sum of the cards left in your hand: keep it low.", {"L_1", "C_2", "K_3"}},
    }};
    return tips;
}

std::string SponsorClip::CountdownText(double remaining) {
    if (remaining <= 0) return "Reward earned!";
    return fmt::format("Reward in {}", static_cast<int>(std::ceil(remaining - 1e-9)));
}

SponsorClip& SponsorClip::Create(engine::Node& parent) {
    auto& sprites = engine::app().sprites();
    if (!sprites.has(cardfaces::kCardBackName)) registerCardSprites(sprites);
    engine::Node& root = parent.createChild("SponsorClip");
    root.setSize({1280, 720});
    root.setAsLastSibling();
    auto& clip = root.addComponent<SponsorClip>();
    clip.build();
    Inst = clip.ref<SponsorClip>();
    return clip;
}

void SponsorClip::Play(double seconds, Callbacks callbacks, int firstTip, bool testVideo) {
    callbacks_ = std::move(callbacks);
    length_ = std::max(0.1, seconds);
    showTip(firstTip);
    if (auto* s = sponsored_.get()) s->text = testVideo ? "Test video" : "Sponsored";
    refresh();
}

void SponsorClip::build() {
    engine::Node& root = node();
    // The backdrop covers the whole canvas and takes every tap meant for the screens below.
    root.addComponent<engine::Image>().color = engine::Color{0.04f, 0.08f, 0.12f, 1};
    image(root, "Panel", "popup_panel", {940, 520}, {0, 20, 0});
    auto& sponsored = label(root, "Sponsored", "Sponsored", 22, {220, 40}, {-520, 325, 0});
    sponsored.align = engine::Text::Align::Left;
    sponsored_ = sponsored.ref<engine::Text>();
    // The title sits on a ribbon across the panel's top edge, above the band near the top centre
    // where toasts show (the reward's toast comes up while the clip is still on screen).
    image(root, "TitleBar", "popup_titlebar", {420, 64}, {0, 282, 0});
    auto& title = label(root, "Title", "Tonk tip", 40, {400, 56}, {0, 282, 0});
    title.bold = true;
    auto& cd = label(root, "Countdown", CountdownText(length_), 28, {360, 44}, {330, 325, 0});
    cd.align = engine::Text::Align::Right;
    countdown_ = cd.ref<engine::Text>();

    auto self = ref<SponsorClip>();
    auto& close = image(root, "Close", "button_close", {56, 56}, {600, 322, 0});
    close.node().addComponent<engine::Button>().addListener([self] {
        if (auto* c = self.get()) c->Close();
    });

    engine::Node& stage = root.createChild("Cards");
    stage.setLocalPosition({0, 60, 0});
    for (size_t i = 0; i < cards_.size(); ++i) {
        auto& card = image(stage, i == 0 ? "Card0" : i == 1 ? "Card1" : "Card2", cardfaces::kCardBackName,
                           {120, 168}, {0, 0, 0});
        card.raycastTarget = false;
        cards_[i] = card.ref<engine::Image>();
    }
    auto& tip = label(root, "Tip", Tips()[static_cast<size_t>(tip_)].text, 30, {820, 100}, {0, -120, 0});
    tip.wrap = true;
    tipText_ = tip.ref<engine::Text>();

    auto& more = image(root, "More", "button_blue", {260, 64}, {0, -228, 0});
    more.node().addComponent<engine::Button>().addListener([self] {
        if (auto* c = self.get()) {
            c->AnotherTip();
            if (c->callbacks_.clicked) c->callbacks_.clicked();
        }
    });
    label(more.node(), "Label", "Another tip", 26, {240, 56}, {0, 0, 0}).raycastTarget = false;

    auto& bar = image(root, "Progress", "bar_bg", {1100, 18}, {0, -318, 0});
    auto& fill = image(bar.node(), "Fill", "bar_fill", {1100, 18}, {0, 0, 0});
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0;
    progress_ = fill.ref<engine::Image>();
    poseCards(0);
}

// A video keeps the wall clock's pace: the game's clocks run at the animation speed, so its
// seconds are waited for in their time (the options that change the speed lie under the clip).
double SponsorClip::gameSeconds(double wallSeconds) { return wallSeconds * engine::time().speed; }

void SponsorClip::start() {
    startTime_ = engine::time().wallTime;
    started_ = true;
    invoke(gameSeconds(length_), [this] { finish(); }, "Finish", engine::Clock::Real);
    if (callbacks_.shown) callbacks_.shown();
}

double SponsorClip::elapsed() const {
    if (!started_) return 0;
    return std::min(length_, engine::time().wallTime - startTime_);
}

void SponsorClip::update() {
    if (closed_) return;
    if (engine::app().input().backPressed() && !backPressed_) {
        backPressed_ = true;
        invoke(0, [this] { Close(); }, "Back", engine::Clock::Real);
    }
    refresh();
}

void SponsorClip::refresh() {
    double t = elapsed();
    int loop = static_cast<int>(t / kLoopSeconds);
    while (loopsShown_ < loop) {
        ++loopsShown_;
        showTip(tip_ + 1);
    }
    poseCards(std::fmod(t, kLoopSeconds));
    if (auto* c = countdown_.get()) c->text = CountdownText(finished_ ? 0 : length_ - t);
    if (auto* p = progress_.get()) p->fillAmount = static_cast<float>(finished_ ? 1.0 : t / length_);
}

void SponsorClip::finish() {
    if (finished_ || closed_) return;
    finished_ = true;
    refresh();
    if (callbacks_.finished) callbacks_.finished();
    invoke(gameSeconds(kEndCardSeconds), [this] { Close(); }, "EndCard", engine::Clock::Real);
}

void SponsorClip::Close() {
    if (closed_) return;
    closed_ = true;
    cancelInvoke();
    if (callbacks_.closed) callbacks_.closed(finished_);
    node().destroy();
}

void SponsorClip::AnotherTip() { showTip(tip_ + 1); }

void SponsorClip::showTip(int index) {
    const int n = static_cast<int>(Tips().size());
    tip_ = ((index % n) + n) % n;
    if (auto* t = tipText_.get()) t->text = Tips()[static_cast<size_t>(tip_)].text;
}

void SponsorClip::poseCards(double t) {
    // The trick: the stacked cards fan out face down, turn over one after another, rest, then turn
    // back and gather again for the next tip.
    const auto& faces = Tips()[static_cast<size_t>(tip_)].cards;
    for (size_t i = 0; i < cards_.size(); ++i) {
        engine::Image* card = cards_[i].get();
        if (!card) continue;
        const float side = static_cast<float>(i) - 1.0f;  // -1, 0, 1
        float spread = t < 3.6 ? smooth(t / 0.8) : 1.0f - smooth((t - 3.6) / 0.4);
        float bob = t >= 1.6 && t < 3.2 ? 8.0f * std::sin(static_cast<float>(t - 1.6) * kPi) : 0.0f;
        engine::Node& n = card->node();
        n.setLocalPosition({side * 170.0f * spread, bob - std::abs(side) * 14.0f * spread + (1 - spread) * 4 * side, 0});
        n.setLocalEulerAngles({0, 0, -side * 10.0f * spread});
        // The turn: 0 = back up, 1 = face up; the width follows |cos| so the card seems to spin.
        double up0 = 0.8 + 0.2 * static_cast<double>(i);
        double turn = t < 3.2 ? std::clamp((t - up0) / 0.4, 0.0, 1.0) : 1.0 - std::clamp((t - 3.2) / 0.4, 0.0, 1.0);
        n.setLocalScale({std::abs(std::cos(static_cast<float>(turn) * kPi)), 1, 1});
        card->sprite.name = turn >= 0.5 ? faces[i] : cardfaces::kCardBackName;
    }
}

void SponsorClip::onDestroy() {
    if (!Inst.get()) Inst.reset();  // refs to this clip already read null
    if (!closed_) {
        closed_ = true;
        if (callbacks_.screenDestroyed) callbacks_.screenDestroyed();
    }
}
