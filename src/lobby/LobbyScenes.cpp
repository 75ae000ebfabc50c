#include "lobby/LobbyScenes.h"

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/DashboardUI.h"
#include "widgets/LobbyArt.h"
#include "widgets/LobbyWidgets.h"
#include "lobby/LoginUI.h"
#include "widgets/Preloader.h"
#include "widgets/Rotate.h"
#include "state/GS.h"

namespace lobbyscenes {
namespace {

const engine::Color kInk = engine::Color::rgba8(255, 244, 214);
const engine::Color kGold = engine::Color::rgba8(255, 210, 90);

// Four invisible markers of a coin path, in path order.
std::vector<engine::Ref<engine::Node>> markers(engine::Node& parent, const std::string& name,
                                               std::initializer_list<engine::Vec3> points) {
    std::vector<engine::Ref<engine::Node>> out;
    int i = 0;
    for (engine::Vec3 p : points) {
        engine::Node& m = parent.createChild(name + std::to_string(i++));
        m.setSize({1, 1});
        m.setLocalPosition(p);
        out.push_back(m.ref());
    }
    return out;
}

// A badge in the corner of a button; returns its count text (the badge is the text's parent).
engine::Ref<engine::Text> badge(engine::Node& button) {
    auto& b = lobbyui::image(button, "Badge", LobbyArt::kBadge, {30, 30}, {30, 30, 0});
    b.raycastTarget = false;
    auto& t = lobbyui::text(b.node(), "Count", "0", 20, {28, 28}, {0, 0, 0});
    t.bold = true;
    b.node().setActive(false);
    return t.ref<engine::Text>();
}

void playCard(engine::Node& parent, DashboardUI& lobby, const char* sprite, const char* label, const char* command,
              float x) {
    auto self = lobby.ref<DashboardUI>();
    std::string cmd = command;
    auto& b = lobbyui::button(parent, std::string("Play_") + command, sprite, "", {250, 330}, {x, 10, 0}, [self, cmd] {
        if (auto* d = self.get()) d->OnDashboardPlayClick(cmd);
    });
    auto& t = lobbyui::text(b.node(), "Label", label, 34, {230, 50}, {0, -125, 0}, kInk);
    t.bold = true;
}

engine::Button& menuButton(engine::Node& parent, DashboardUI& lobby, const char* sprite, const char* label,
                           const char* command, engine::Vec3 pos, engine::Vec2 size) {
    auto self = lobby.ref<DashboardUI>();
    std::string cmd = command;
    auto& b = lobbyui::button(parent, std::string("Menu_") + command, sprite, "", size, pos, [self, cmd] {
        if (auto* d = self.get()) d->OnDashboardBtnClick(cmd);
    });
    if (label && *label) lobbyui::text(b.node(), "Label", label, 20, {size.x + 40, 26}, {0, -size.y / 2 - 12, 0}, kInk);
    return b;
}

}  // namespace

void buildSplash(engine::Node& root) {
    engine::Node& splash = root.createChild("Splash");
    splash.setSize({1280, 720});
    lobbyui::image(splash, "Background", LobbyArt::kSplashBg, {1280, 720}, {0, 0, 0});
    lobbyui::image(splash, "Logo", LobbyArt::kSplashLogo, {560, 220}, {0, 70, 0});
    lobbyui::text(splash, "Subtitle", "the card game", 34, {520, 44}, {0, -70, 0}, kInk);
    splash.addComponent<LoginUI>();
    // Below the logo and subtitle, which stay readable while the lobby loads.
    Preloader::Create(root, {0, -200, 0});
}

void buildDashboard(engine::Node& root) {
    engine::Node& n = root.createChild("Dashboard");
    n.setSize({1280, 720});
    auto& lobby = n.addComponent<DashboardUI>();
    auto self = lobby.ref<DashboardUI>();

    lobbyui::image(n, "Background", LobbyArt::kLobbyBg, {1280, 720}, {0, 0, 0});

    // Header: avatar, name, balance, level.
    engine::Node& header = lobbyui::image(n, "Header", LobbyArt::kLobbyHeader, {1280, 96}, {0, 312, 0}).node();
    auto& avatarBtn = menuButton(header, lobby, LobbyArt::kAvatarFrame, "", "profile", {-580, 0, 0}, {84, 84});
    auto& avatar = lobbyui::image(avatarBtn.node(), "Avatar", "", {70, 70}, {0, 0, 0});
    avatar.raycastTarget = false;
    avatar.node().setSiblingIndex(0);
    lobby.profilePic = avatar.ref<engine::Image>();
    auto& name = lobbyui::text(header, "UserName", "", 26, {230, 32}, {-410, 20, 0}, kInk);
    name.align = engine::Text::Align::Left;
    lobby.userName = name.ref<engine::Text>();
    engine::Node& counter =
        lobbyui::image(header, "ChipCounter", LobbyArt::kChipCounterBg, {220, 40}, {-410, -20, 0}).node();
    lobbyui::image(counter, "ChipIcon", LobbyArt::kChipIcon, {36, 36}, {-96, 0, 0});
    auto& chips = lobbyui::text(counter, "UserChip", "", 28, {170, 34}, {14, 0, 0}, kGold);
    chips.bold = true;
    lobby.userChip = chips.ref<engine::Text>();
    auto& anim = counter.addComponent<engine::Animator>();
    auto counterRef = counter.ref();
    anim.addState("Start", [counterRef] {
        if (auto* c = counterRef.get()) {
            engine::tween::cancelAll(*c);
            c->setLocalScale(engine::Vec3::one());
            engine::tween::scale(*c, {1.12f, 1.12f, 1}, 0.25).setEase(engine::Ease::InOutSine).setLoopPingPong();
        }
    });
    anim.addState("Stop", [counterRef] {
        if (auto* c = counterRef.get()) {
            engine::tween::cancelAll(*c);
            c->setLocalScale(engine::Vec3::one());
        }
    });
    lobby._StartAdding = anim.ref<engine::Animator>();

    auto& star = lobbyui::image(header, "LevelStar", LobbyArt::kLevelStar, {64, 64}, {-215, 0, 0});
    // Dark on the gold star: a light number would vanish into it. Its box is the star's body, so a
    // number of three digits or more shrinks to stay on the gold.
    auto& level = lobbyui::text(star.node(), "Level", "1", 26, {30, 30}, {0, -4, 0}, engine::Color::rgba8(74, 44, 0));
    level.bold = true;
    lobby.levelText = level.ref<engine::Text>();
    lobbyui::image(header, "LevelBarBg", LobbyArt::kBarBg, {180, 22}, {-80, 0, 0});
    auto& fill = lobbyui::image(header, "LevelBar", LobbyArt::kBarFill, {180, 22}, {-80, 0, 0});
    fill.type = engine::Image::Type::Filled;
    fill.fillAmount = 0;
    lobby.ProgressBar = fill.ref<engine::Image>();

    const char* icons[][3] = {{LobbyArt::kIconSettings, "Settings", "setting"},
                              {LobbyArt::kIconRules, "Rules", "rules"},
                              {LobbyArt::kIconLeaderboard, "Leaders", "leaderboard"},
                              {LobbyArt::kIconShare, "Share", "share"},
                              {LobbyArt::kIconRate, "Rate", "rate"},
                              {LobbyArt::kIconMoreGames, "More", "moregame"}};
    for (int i = 0; i < 6; ++i)
        menuButton(header, lobby, icons[i][0], icons[i][1], icons[i][2], {200.0f + i * 80.0f, 8, 0}, {56, 56});

    // Play entries.
    playCard(n, lobby, LobbyArt::kPlayClassic, "Classic", "knock", -450);
    playCard(n, lobby, LobbyArt::kPlayNoKnock, "No Knock", "noknock", -150);
    playCard(n, lobby, LobbyArt::kPlayTables, "Play On Table", "playontable", 150);
    playCard(n, lobby, LobbyArt::kPlayPrivate, "Private Table", "private", 450);

    // Footer: quests, achievements, free chips, Hi-Lo.
    engine::Node& footer = lobbyui::image(n, "Footer", LobbyArt::kLobbyFooter, {1280, 110}, {0, -305, 0}).node();
    auto& quest = menuButton(footer, lobby, LobbyArt::kIconQuest, "Quests", "quest", {-560, 8, 0}, {72, 72});
    lobby.questCountText = badge(quest.node());
    auto& achiv =
        menuButton(footer, lobby, LobbyArt::kIconAchievement, "Achievements", "achievement", {-440, 8, 0}, {72, 72});
    lobby.achivCountText = badge(achiv.node());
    menuButton(footer, lobby, LobbyArt::kIconFreeChips, "Free Chips", "getchips", {440, 8, 0}, {72, 72});
    auto& hilo = lobbyui::button(footer, "Play_hilo", LobbyArt::kPlayHiLo, "", {90, 72}, {560, 8, 0}, [self] {
        if (auto* d = self.get()) d->OnDashboardPlayClick("hilo");
    });
    lobbyui::text(hilo.node(), "Label", "Hi-Lo", 20, {120, 26}, {0, -48, 0}, kInk);

    // Collect bonus, anchored at the bottom edge of the canvas.
    engine::Node& anchor = n.createChild("BonusAnchor");
    anchor.setLocalPosition({0, -360, 0});
    anchor.setSize({1, 1});
    auto& bonusImg = lobbyui::image(anchor, "BonusButton", LobbyArt::kBonusButton, {240, 80}, {0, 25, 0});
    engine::Node& bonusNode = bonusImg.node();
    lobby.bonusBtnObj = bonusNode.ref();
    auto& shine = lobbyui::image(bonusNode, "Shine", LobbyArt::kBonusShine, {300, 300}, {0, 0, 0});
    shine.raycastTarget = false;
    auto& spin = shine.node().addComponent<Rotate>();
    spin.isYAxis = false;
    spin.isZAxis = true;
    spin.speed = 0.4f;
    shine.node().setSiblingIndex(0);
    shine.node().setActive(false);
    lobby.shineEffect = shine.node().ref();
    auto collect = [self] {
        if (auto* d = self.get()) d->OnDashboardBtnClick("bonus");
    };
    auto& b0 = bonusNode.addComponent<engine::Button>();
    b0.addListener(collect);
    b0.interactable = false;
    lobby.bonusBtn = b0.ref<engine::Button>();
    auto& countdown = lobbyui::text(bonusNode, "Countdown", "", 30, {200, 40}, {0, 6, 0}, kInk);
    countdown.bold = true;
    lobby.bonus_txt = countdown.ref<engine::Text>();
    auto& ready = lobbyui::button(bonusNode, "Ready", LobbyArt::kBonusReady, "COLLECT", {240, 80}, {0, 0, 0}, collect);
    ready.interactable = false;
    ready.node().setActive(false);
    lobby.bonusBtn1 = ready.ref<engine::Button>();
    lobby._bonusObj = ready.node().ref();

    // Coin path markers: from the source of each reward to the chip counter.
    const engine::Vec3 wallet{-506, 292, 0};
    lobby._curvebonusRef = markers(n, "BonusPath", {{0, -300, 0}, {260, -60, 0}, {-120, 260, 0}, wallet});
    lobby._curvequestRef = markers(n, "QuestPath", {{-560, -297, 0}, {-260, -120, 0}, {-640, 120, 0}, wallet});
    lobby._curveAchivRef = markers(n, "AchivPath", {{-440, -297, 0}, {-160, -120, 0}, {-600, 140, 0}, wallet});
    lobby._curveLevelRef = markers(n, "LevelPath", {{0, 0, 0}, {240, 160, 0}, {-300, 260, 0}, wallet});

    Preloader::Create(root);
}

}  // namespace lobbyscenes
