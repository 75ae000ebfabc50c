#include "state/GS.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "state/SettingKeys.h"
#include "cards/CardFaces.h"
#include "cards/ChipMath.h"
#include "state/PromoReplies.h"
#include "state/QuestData.h"
#include "state/StoredJson.h"

engine::Ref<GS> GS::Inst;
engine::Hook<const std::string&, const nlohmann::json&> GS::onAnalyticsEvent;

namespace {

// The two table switches of the settings screen, stored as soon as they change.
constexpr const char* kRobotStrengthKey = "robotStrength";  // 0 easy, 1 standard, 2 strong
constexpr const char* kHintsKey = "hints";                  // 1: the hint control is offered

std::string& assetsOverride() {
    static std::string dir;
    return dir;
}

constexpr int kAvatarCount = 12;

// The avatars "U_1" … "U_12", built once from constants and never written; each game copies them.
const std::vector<engine::Sprite>& avatarSprites() {
    static const std::vector<engine::Sprite> avatars = [] {
        std::vector<engine::Sprite> list;
        list.reserve(kAvatarCount);
        for (int i = 1; i <= kAvatarCount; ++i) list.push_back(engine::Sprite{"U_" + std::to_string(i)});
        return list;
    }();
    return avatars;
}

// 5 × boot without overflow for any stored or chosen boot.
bool chipsAboveFiveBoots(int64_t chip, int64_t boot) {
    return static_cast<__int128>(chip) > static_cast<__int128>(boot) * 5;
}

// The stored list of levels whose bonus is owed: a JSON array of levels. Only levels below the
// current one, each once and in rising order, are owed; anything else is dropped.
std::vector<int32_t> pendingLevelUpsFromText(const std::string& text, int32_t currentLevel) {
    std::vector<int32_t> out;
    auto j = stored::parse(text);
    if (!j || !j->is_array()) return out;
    for (const auto& v : *j) {
        if (!v.is_number_integer()) continue;
        const int64_t level = v.get<int64_t>();
        if (level < 1 || level >= currentLevel || (!out.empty() && level <= out.back())) continue;
        out.push_back(static_cast<int32_t>(level));
    }
    return out;
}

}  // namespace

GS::GS() {
    // Effect ids 0-5; id 1 is never played.
    static const std::vector<std::string> clips{"sfx_button", "", "sfx_chips", "sfx_turn", "sfx_card", "sfx_levelup"};
    _Clips = clips;
    user_pic = avatarSprites();
    OriginalCard = cardFaceSprites();
    BaseXmlFile = readAsset("robots.json");
    _shareTxt = "Come and play Tonk with me! ";

    // Deployment data comes from the settings; unset keys leave the links and services off.
    const auto& settings = engine::Settings::current();
    androidAppLink = settings.get(setting::kStoreUrl);
    storeLink = settings.get(setting::kDeveloperPage);
    std::string host = settings.get(setting::kPromoHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!host.empty()) {
        serviceURL = host + "/services/more_game";
        promotionalURL = host + "/services/promotional";
    } else {
        engine::log::info("cross-promotion: {} is not set, so no requests are made", setting::kPromoHost);
    }
}

GS::~GS() = default;

GS& GS::ensure() {
    if (auto* gs = Inst.get()) return *gs;
    auto& node = engine::app().sceneRoot().createChild("GS");
    return node.addComponent<GS>();
}

int64_t GS::addChips(int64_t delta) {
    myProfile.userChip = chip_math::addToBalance(myProfile.userChip, delta);
    onWalletChanged(myProfile.userChip);
    return myProfile.userChip;
}

std::string GS::assetsDir() {
    if (!assetsOverride().empty()) return assetsOverride();
    if (const char* env = std::getenv("TONK_ASSETS_DIR"); env && *env) return env;
#ifdef TONK_ASSETS_DIR
    return TONK_ASSETS_DIR;
#else
    return "assets";
#endif
}

void GS::setAssetsDir(std::string dir) { assetsOverride() = std::move(dir); }

namespace {
struct AssetMemory {
    int holders = 0;
    std::map<std::string, std::string> texts;  // by folder and name
};
AssetMemory& assetMemory() {
    static AssetMemory memory;
    return memory;
}
}  // namespace

GS::KeptAssets::KeptAssets() { ++assetMemory().holders; }

GS::KeptAssets::~KeptAssets() {
    if (--assetMemory().holders == 0) assetMemory().texts.clear();
}

std::string GS::readAsset(const std::string& name) {
    const std::string dir = assetsDir();
    AssetMemory& memory = assetMemory();
    // Kept texts are found by folder and name, without making the path (a NUL parts them).
    std::string key;
    if (memory.holders > 0) {
        key.reserve(dir.size() + 1 + name.size());
        key.append(dir).push_back('\0');
        key.append(name);
        if (auto it = memory.texts.find(key); it != memory.texts.end()) return it->second;
    }
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        engine::log::warn("asset '{}' not found in '{}'", name, dir);
        return {};
    }
    std::ostringstream s;
    s << f.rdbuf();
    if (memory.holders > 0) memory.texts[key] = s.str();
    return s.str();
}

// --- lifecycle ---------------------------------------------------------------------------

void GS::awake() {
    Inst = ref<GS>();
    node().dontDestroyOnLoad();
    // A desktop has one pointer and no screen sleep to hold off, so there is nothing to switch.
    ROBODetails = ROBODetail{};
    card_colors = CardColor{};
    writeIconFile();
    auto& prefs = engine::app().prefs();
    isSoundOn = prefs.getInt("sound", 1) == 1;
    isVibrateOn = prefs.getInt("vibrate", 1) == 1;
    robotStrength = robotStrengthFromInt(prefs.getInt(kRobotStrengthKey, 1));
    hintsOn = prefs.getInt(kHintsKey, 0) == 1;
    playOptions = PlayOptions::load(prefs);
    applyPlayOptions();
}

void GS::applyPlayOptions() {
    engine::app().setSpeed(playOptions.speedPercent / 100.0);
    engine::app().setReducedMotion(playOptions.reducedMotion);
    useFourColourFaces(engine::app().sprites(), playOptions.fourColourDeck);
}

void GS::setPlayOptions(const PlayOptions& options) {
    if (options == playOptions) return;
    playOptions = options;
    auto& prefs = engine::app().prefs();
    playOptions.store(prefs);
    prefs.flush();
    applyPlayOptions();
    onPlayOptionsChanged();
}

RobotStrength GS::strengthOf(int player) const {
    if (player >= 0 && static_cast<size_t>(player) < seatStrengths.size() && seatStrengths[static_cast<size_t>(player)])
        return *seatStrengths[static_cast<size_t>(player)];
    return tableStrength.value_or(robotStrength);
}

void GS::setRobotStrength(RobotStrength s) {
    robotStrength = s;
    auto& prefs = engine::app().prefs();
    prefs.setInt(kRobotStrengthKey, static_cast<int>(s));
    prefs.flush();
}

void GS::setHintsOn(bool on) {
    hintsOn = on;
    auto& prefs = engine::app().prefs();
    prefs.setInt(kHintsKey, on ? 1 : 0);
    prefs.flush();
}

void GS::start() { StartupLoad(); }

void GS::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

// Saving before the start-up load would write a new profile over the stored one.
void GS::onApplicationPause(bool paused) {
    if (paused && loaded_) SaveData();
}

void GS::onApplicationQuit() {
    if (loaded_) SaveData();
}

void GS::writeIconFile() {
    std::string path = (std::filesystem::path(engine::app().platform().cacheDir()) / "icon.png").string();
    if (!gameIcon.empty() && engine::app().platform().writePng(path, gameIcon.pixels.data(), gameIcon.width, gameIcon.height)) {
        GameIconPath = path;
    } else {
        // Sharing then goes without an attachment.
        engine::log::debug("icon cache file '{}' could not be written", path);
        GameIconPath.clear();
    }
}

// --- storage -----------------------------------------------------------------------------

void GS::StartupLoad() {
    if (loaded_) return;
    loaded_ = true;
    auto& prefs = engine::app().prefs();

    myProfile = PlayerDetail{};
    CurrentLevelChips = 0;
    handInPlay = 0;
    currentLevel = 1;
    pendingLevelUps.clear();

    if (prefs.hasKey("myProfile")) {
        PlayerDetail legacy;
        if (playerDetailFromText(prefs.getString("myProfile"), legacy)) {
            legacy.UserName = stored::validUtf8(legacy.UserName);
            myProfile = legacy;
            SaveData();
        } else {
            // Unreadable: the profile under the current keys is kept as it is.
            engine::log::debug("legacy profile record could not be read; dropped");
        }
        prefs.deleteKey("myProfile");
        prefs.flush();
    }

    if (prefs.hasKey("profilePicIndex")) profilePicIndex = prefs.getInt("profilePicIndex", 0);

    if (prefs.hasKey("version")) {
        isFirst = false;
        currentLevel = std::max<int32_t>(1, stored::parseInt32(prefs.getString("currentLevel")).value_or(1));
        CurrentLevelChips = std::max<int64_t>(0, stored::parseInt64(prefs.getString("CurrentLevelChips")).value_or(0));
        handInPlay = std::max<int64_t>(0, stored::parseInt64(prefs.getString("handInPlay")).value_or(0));
        pendingLevelUps = pendingLevelUpsFromText(prefs.getString("pendingLevelUps"), currentLevel);
        version = prefs.getString("version");
        QuestData quests;
        bool readable = questDataFromText(prefs.getString("Quest"), quests);
        DailyQuests = std::move(quests.DailyQuest);
        mileStoneQuests = std::move(quests.MilestoneQuest);
        // Saved progress without any quests: an older version number makes the quest start-up
        // merge this version's tables in, keeping whatever progress was read.
        if (!readable || (DailyQuests.empty() && mileStoneQuests.empty())) version = "0";
    }

    myProfile = LoadPlayerInfo();
    if (profilePicIndex < 0 || static_cast<size_t>(profilePicIndex) >= user_pic.size()) profilePicIndex = 0;
    profilePic = user_pic.empty() ? engine::Sprite{} : user_pic[static_cast<size_t>(profilePicIndex)];

    moreGameURLData();
    promotionalGameURLData();

    if (prefs.hasKey("robots")) {
        std::string error;
        if (roboDetailFromText(prefs.getString("robots"), ROBODetails, &error)) return;
        auto payload = stored::parseObject(error);
        FabricCustomeEvents("RobotSerializationException", payload ? *payload : nlohmann::json::object());
    }
    ReInitRobot();
}

PlayerDetail GS::LoadPlayerInfo() {
    auto& prefs = engine::app().prefs();
    PlayerDetail p;
    std::string guest = "G-" + std::to_string(engine::Random::range(111111, 999999));
    p.UserName = stored::validUtf8(prefs.getString("UserName", guest));
    p.userChip = stored::parseInt64(prefs.getString("userChip", std::to_string(INITIALCHIP))).value_or(0);
    if (p.userChip < 0) {
        // A balance never goes below 0; an older build could store one that did.
        engine::log::warn("stored balance {} is below 0; repaired to 0", p.userChip);
        p.userChip = 0;
    }
    p.profileUrl = stored::validUtf8(prefs.getString("profileUrl", ""));
    p.totalKnockPlay = std::max(0, prefs.getInt("totalKnockPlay", 0));
    p.totalNoKnockPlay = std::max(0, prefs.getInt("totalNoKnockPlay", 0));
    p.totalKnockWin = std::max(0, prefs.getInt("totalKnockWin", 0));
    p.totalNoKnockWin = std::max(0, prefs.getInt("totalNoKnockWin", 0));
    p.isFBLogin = prefs.getInt("isFBLogin", 0) == 0;
    return p;
}

void GS::SaveData() {
    auto& e = engine::app();
    auto& prefs = e.prefs();
    prefs.setInt("vibrate", isVibrateOn ? 1 : 0);
    prefs.setInt("sound", isSoundOn ? 1 : 0);
    prefs.setString("robots", roboDetailToText(ROBODetails));
    prefs.setString("version", e.platform().version());
    SavePlayerInfo();
}

void GS::SavePlayerInfo() {
    auto& prefs = engine::app().prefs();
    prefs.setString("UserName", myProfile.UserName);
    prefs.setString("userChip", std::to_string(myProfile.userChip));
    prefs.setString("profileUrl", myProfile.profileUrl);
    prefs.setInt("totalKnockPlay", myProfile.totalKnockPlay);
    prefs.setInt("totalNoKnockPlay", myProfile.totalNoKnockPlay);
    prefs.setInt("totalKnockWin", myProfile.totalKnockWin);
    prefs.setInt("totalNoKnockWin", myProfile.totalNoKnockWin);
    prefs.setInt("isFBLogin", myProfile.isFBLogin ? 0 : 1);
    prefs.setString("CurrentLevelChips", std::to_string(CurrentLevelChips));
    prefs.setString("currentLevel", std::to_string(currentLevel));
    prefs.setString("handInPlay", std::to_string(handInPlay));
    prefs.setString("pendingLevelUps", stored::dump(nlohmann::ordered_json(pendingLevelUps)));
    QuestData quests{DailyQuests, mileStoneQuests};
    prefs.setString("Quest", questDataToText(quests));
    if (!prefs.flush()) engine::log::error("saving the game state failed");
}

void GS::ReInitRobot() { ROBODetails = rosterFromText(BaseXmlFile); }

bool GS::savedByOlderVersion() const {
    return stored::compareVersions(version, engine::app().platform().version()) < 0;
}

// --- tables and scenes ---------------------------------------------------------------------

bool GS::isQualifying(const RobotDetail& robot) const { return chipsAboveFiveBoots(robot.chip, boot_amount); }

int32_t GS::qualifyingCount() const {
    int32_t n = 0;
    for (const auto& r : ROBODetails.RoboPlayerDetails)
        if (r && isQualifying(*r)) ++n;
    return n;
}

void GS::LoadPlayScene() {
    if (!admitToTable()) return;
    if (_gameMode == gameMode::NoKnock) ++myProfile.totalNoKnockPlay;
    else ++myProfile.totalKnockPlay;

    ShuffleArray(ROBODetails.RoboPlayerDetails);
    roboDetails.clear();
    if (qualifyingCount() < totalPlayer) {
        // One rebuild: a rebuilt roster that still falls short cannot gain robots by reshuffling,
        // so the seats it cannot fill are filled by getRobo's fallbacks.
        ReInitRobot();
        ShuffleArray(ROBODetails.RoboPlayerDetails);
    }
    for (int32_t seat = 1; seat < totalPlayer; ++seat) roboDetails.push_back(getRobo(false));
    LoadNextLevel("Playing");
}

// The first qualifying robot in roster order that is not seated. When none qualifies, the
// richest robot not seated takes the seat with its wallet topped up to qualify; when every
// roster robot is seated, a new robot joins the roster.
RobotRef GS::pickRobot() const {
    auto seated = [this](const RobotDetail& r) {
        for (const auto& s : roboDetails)
            if (s._detail && s._detail->userId == r.userId) return true;
        return false;
    };
    for (const auto& r : ROBODetails.RoboPlayerDetails)
        if (r && isQualifying(*r) && !seated(*r)) return r;

    const int64_t topUp = std::max<int64_t>(INITIALCHIP, boot_amount > (INT64_MAX - 1) / 5 ? INT64_MAX : boot_amount * 5 + 1);
    RobotRef richest;
    for (const auto& r : ROBODetails.RoboPlayerDetails)
        if (r && !seated(*r) && (!richest || r->chip > richest->chip)) richest = r;
    if (richest) {
        if (!isQualifying(*richest)) richest->chip = topUp;
        return richest;
    }
    return nullptr;
}

TablePlayerInfo GS::getRobo(bool isShuffle) {
    if (isShuffle) ShuffleArray(ROBODetails.RoboPlayerDetails);
    TablePlayerInfo seat;
    RobotRef robot = pickRobot();
    if (!robot) {
        int32_t id = 0;
        for (const auto& r : ROBODetails.RoboPlayerDetails)
            if (r) id = std::max(id, r->userId);
        for (const auto& s : roboDetails)
            if (s._detail) id = std::max(id, s._detail->userId);
        robot = std::make_shared<RobotDetail>();
        robot->userId = id < INT32_MAX ? id + 1 : id;
        robot->username = fmt::format("Robot {}", robot->userId);
        robot->chip = std::max<int64_t>(INITIALCHIP, boot_amount > (INT64_MAX - 1) / 5 ? INT64_MAX : boot_amount * 5 + 1);
        ROBODetails.RoboPlayerDetails.push_back(robot);
    }
    seat._detail = robot;

    const int n = static_cast<int>(robo_pic.size());
    int picture = robot->userId;
    if (robot->userId > n) picture = n >= 2 ? engine::Random::rangeInclusive(1, n - 1) : 1;
    seat.playerProPic = robotPicture(picture);
    return seat;
}

engine::Sprite GS::robotPicture(int picture) const {
    const std::string wanted = "U_" + std::to_string(picture);
    for (const auto& pic : robo_pic)
        if (pic.name == wanted) return pic;
    return {};
}

TablePlayerInfo GS::seatNamedRobot(const std::string& name) {
    TablePlayerInfo seat;
    seat._detail = nullptr;
    for (const auto& r : ROBODetails.RoboPlayerDetails)
        if (r && r->username == name && !seat._detail) seat._detail = r;
    if (!seat._detail) {
        seat._detail = std::make_shared<RobotDetail>();
        // A robot the roster has lost since: it sits again under its name, as a newcomer would.
        int32_t id = 0;
        for (const auto& r : ROBODetails.RoboPlayerDetails)
            if (r) id = std::max(id, r->userId);
        seat._detail->userId = id < INT32_MAX ? id + 1 : id;
        seat._detail->username = name;
        seat._detail->chip = std::max<int64_t>(INITIALCHIP, boot_amount > (INT64_MAX - 1) / 5 ? INT64_MAX : boot_amount * 5 + 1);
        ROBODetails.RoboPlayerDetails.push_back(seat._detail);
    }
    const int n = static_cast<int>(robo_pic.size());
    seat.playerProPic = robotPicture(seat._detail->userId <= n ? seat._detail->userId : 1);
    return seat;
}

void GS::LoadPlayAgainScene() {
    if (!admitToTable()) return;
    if (_gameMode == gameMode::NoKnock) ++myProfile.totalNoKnockPlay;
    else ++myProfile.totalKnockPlay;

    for (auto& seat : roboDetails) {
        if (seat._detail && seat._detail->chip >= boot_amount) continue;
        TablePlayerInfo replacement = getRobo(true);  // the leaving robot is still seated here
        seat = std::move(replacement);
    }
    LoadNextLevel("Playing");
}

bool GS::admitToTable() {
    if (canPayBoot()) return true;
    engine::log::info("table with boot {} not started: the balance is {}", boot_amount, myProfile.userChip);
    ShowToastMsg(kNotEnoughChips, 2);
    LoadNextLevel("Dashboard");
    return false;
}

void GS::LoadNextLevel(const std::string& name) {
    if (name == "Playing") FabricCustomeEvents(_gameMode == gameMode::NoKnock ? "NoKnock" : "Classic");
    engine::app().scenes().loadScene(name);
}

// --- shared utilities ------------------------------------------------------------------------

std::string GS::FormatNumber(int64_t num) {
    struct Scale { int64_t unit; char suffix; };
    static constexpr Scale scales[] = {{1'000'000'000'000, 'T'}, {1'000'000'000, 'B'}, {1'000'000, 'M'}};
    for (const auto& s : scales) {
        if (num < s.unit) continue;
        // Two decimals, rounded half away from zero on the exact quotient, trailing zeros dropped.
        const int64_t hundredth = s.unit / 100;
        int64_t whole = num / s.unit;
        int64_t rest = num % s.unit;
        int64_t cents = rest / hundredth;
        if ((rest % hundredth) * 2 >= hundredth) ++cents;
        if (cents == 100) {
            ++whole;
            cents = 0;
        }
        std::string out = std::to_string(whole);
        if (cents != 0) {
            out += '.';
            out += static_cast<char>('0' + cents / 10);
            if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
        }
        out += s.suffix;
        return out;
    }
    const bool negative = num < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

engine::Color GS::HexToColor(const std::string& hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float channel[4];
    for (int k = 0; k < 4; ++k) {
        size_t at = static_cast<size_t>(k) * 2;
        int hi = at + 1 < hex.size() ? nibble(hex[at]) : -1;
        int lo = at + 1 < hex.size() ? nibble(hex[at + 1]) : -1;
        if (hi < 0 || lo < 0) {
            engine::log::warn("Something Wrong with parse string to Hex !!");
            return engine::Color::white();
        }
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

void GS::PlaySFX(int32_t id) {
    if (!isSoundOn || !engine::watched() || id < 0 || static_cast<size_t>(id) >= _Clips.size() || _Clips[static_cast<size_t>(id)].empty())
        return;
    engine::app().audio().play(_Clips[static_cast<size_t>(id)], SFX);
}

void GS::ShowToastMsg(const std::string& text, int32_t duration) {
    if (auto* e = engine::Engine::tryGet()) e->platform().showToast(text, duration);
}

engine::Task GS::ShowCustomToastMessage(int64_t chips, float wait) {
    co_await engine::wait(wait);
    ShowToastMsg(fmt::format("{} chips added to your account.", chips), 2);
}

std::vector<engine::Vec3> GS::AddCurve(const std::vector<engine::Vec3>& points, int32_t segmentsCount) {
    std::vector<engine::Vec3> path;
    if (points.size() != 4 || segmentsCount <= 0) return path;
    path.reserve(static_cast<size_t>(segmentsCount));
    // A single segment would divide by zero; it is the start point.
    if (segmentsCount == 1) {
        path.push_back(points[0]);
        return path;
    }
    for (int32_t i = 0; i < segmentsCount; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segmentsCount - 1);
        path.push_back(CalculateBezierPoint(t, points[0], points[1], points[2], points[3]));
    }
    return path;
}

engine::Vec3 GS::CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3) {
    float u = 1 - t;
    float tt = t * t, uu = u * u;
    float uuu = uu * u, ttt = tt * t;
    engine::Vec3 p = p0 * uuu;
    p += p1 * (3 * uu * t);
    p += p2 * (3 * u * tt);
    p += p3 * ttt;
    return p;
}

bool GS::internetAvail() {
    auto* e = engine::Engine::tryGet();
    return e && e->platform().isNetworkReachable();
}

void GS::FabricCustomeEvents(const std::string& name, const nlohmann::json& payload) {
    onAnalyticsEvent(name, payload);
}

void GS::AuthenticateGPG() {
    if (!internetAvail()) return;
    if (auto* gs = Inst.get()) gs->onSignInRequested();
}

// --- cross-promotion -------------------------------------------------------------------------

namespace {

// Waits, a frame at a time, until the client's answer is in the box; the box outlives the sequence
// if the sequence goes first. (A frame loop, not waitUntil: g++ 12 destroys a co_await operand
// that owns a capturing function twice.)
template <class Reply>
engine::Task awaitAnswer(std::shared_ptr<std::optional<Reply>> box) {
    while (!box->has_value()) co_await engine::nextFrame();
}

// Downloads one picture of the banner; an empty sprite when it fails.
engine::Task downloadInto(std::string url, std::shared_ptr<engine::Sprite> out) {
    if (url.empty()) {
        engine::log::debug("promotional picture: not a web address");
        co_return;
    }
    auto box = std::make_shared<std::optional<engine::PictureResponse>>();
    engine::app().http().getPicture(url, [box](engine::PictureResponse& r) { *box = std::move(r); });
    co_await awaitAnswer(box);
    if (!(*box)->ok()) {
        engine::log::debug("promotional picture {}: {}", url, (*box)->error);
        co_return;
    }
    *out = GS::KeepPicture(std::move((*box)->picture));
}

// Posts the form to `url` and gives the reply text, or none after a logged failure.
engine::Task postForm(std::string url, engine::HttpForm form, std::shared_ptr<std::optional<std::string>> out) {
    if (!GS::internetAvail()) co_return;
    form.emplace_back("method", "post");
    auto box = std::make_shared<std::optional<engine::HttpResponse>>();
    engine::app().http().post(url, form, [box](const engine::HttpResponse& r) { *box = r; });
    co_await awaitAnswer(box);
    const engine::HttpResponse& r = **box;
    if (!r.ok()) {
        engine::log::debug("cross-promotion {}: {}", url, r.error.empty() ? fmt::format("status {}", r.status) : r.error);
        co_return;
    }
    *out = r.body;
}

uint64_t& pictureSerial() {
    static uint64_t n = 0;
    return n;
}

}  // namespace

engine::HttpForm GS::promoForm() {
    return {{"game", kServiceGameId},
            {"det", kPlatformCode},
            {"token", engine::Settings::current().get(setting::kPromoToken)}};
}

void GS::moreGameURLData() {
    if (serviceURL.empty()) return;  // no service configured (said once at creation)
    startCoroutine(DataSendToServer("", promoForm()));
}

void GS::promotionalGameURLData() {
    if (promotionalURL.empty()) return;
    startCoroutine(PromotionalGameResponse("", promoForm()));
}

engine::Task GS::DataSendToServer(std::string /*action*/, engine::HttpForm form) {
    auto reply = std::make_shared<std::optional<std::string>>();
    co_await postForm(serviceURL, std::move(form), reply);
    if (*reply) MoreGameDataSplit(**reply);
}

engine::Task GS::PromotionalGameResponse(std::string /*action*/, engine::HttpForm form) {
    auto reply = std::make_shared<std::optional<std::string>>();
    co_await postForm(promotionalURL, std::move(form), reply);
    if (*reply) PromotionalDataSplit(**reply);
}

void GS::MoreGameDataSplit(const std::string& reply) {
    auto parsed = promo::parseMoreGamesReply(reply);
    if (!parsed.games) {
        engine::log::debug("more-games reply refused: {}", parsed.why);
        return;
    }
    _moreGames = std::move(*parsed.games);
}

void GS::PromotionalDataSplit(const std::string& reply) {
    auto parsed = promo::parsePromotionalReply(reply);
    if (!parsed.detail) {
        engine::log::debug("promotional reply refused: {}", parsed.why);
        return;
    }
    if (promotionalDetail) {
        ForgetPicture(promotionalDetail->_promMainTex);
        ForgetPicture(promotionalDetail->_closeTex);
    }
    promotionalDetail = std::move(*parsed.detail);
    startCoroutine(promotionalImageSet());
}

engine::Task GS::promotionalImageSet() {
    if (!promotionalDetail) co_return;
    // A newer banner may arrive meanwhile: pictures are kept only for the banner they belong to.
    const std::string background = promotionalDetail->background_image;
    const std::string close = promotionalDetail->close_button;
    auto stillCurrent = [this, background, close] {
        return promotionalDetail && promotionalDetail->background_image == background &&
               promotionalDetail->close_button == close;
    };
    auto banner = std::make_shared<engine::Sprite>();
    co_await downloadInto(getStringifyURl(background), banner);
    if (!stillCurrent()) {
        ForgetPicture(*banner);
        co_return;
    }
    ForgetPicture(promotionalDetail->_promMainTex);
    promotionalDetail->_promMainTex = *banner;
    auto closeTex = std::make_shared<engine::Sprite>();
    co_await downloadInto(getStringifyURl(close), closeTex);
    if (!stillCurrent()) {
        ForgetPicture(*closeTex);
        co_return;
    }
    ForgetPicture(promotionalDetail->_closeTex);
    promotionalDetail->_closeTex = *closeTex;
}

std::string GS::getStringifyURl(const std::string& url) { return promo::stringifyUrl(url); }

void GS::OpenMoreGames(engine::Node& parent) {
    if (_moreGames.size() >= 2) {
        if (moreGamePrefeb) moreGamePrefeb(parent);
    } else if (!internetAvail()) {
        if (!getSTORELink().empty()) engine::app().platform().openUrl(getSTORELink());
        else ShowToastMsg(kMoreGamesOffline, 2);
    } else if (serviceURL.empty()) {
        ShowToastMsg(kMoreGamesNotSetUp, 2);
    } else {
        ShowToastMsg("More games are loading ...", 2);
        moreGameURLData();
    }
}

bool GS::isAppInstall(const std::string& packageName) {
    try {
        return engine::app().platform().isAppInstalled(packageName);
    } catch (const std::exception& e) {
        engine::log::debug("exception {}", e.what());
        return false;
    }
}

bool GS::OpenServiceLink(const std::string& url) {
    if (!promo::isWebLink(url)) {
        engine::log::debug("cross-promotion: refused to open a link that is not a web address");
        return false;
    }
    engine::app().platform().openUrl(url);
    return true;
}

engine::Sprite GS::KeepPicture(engine::Picture picture) {
    if (picture.empty()) return {};
    const std::string name = fmt::format("download/{}", ++pictureSerial());
    engine::app().sprites().addPicture(name, std::make_shared<const engine::Picture>(std::move(picture)));
    return engine::Sprite{name};
}

void GS::ForgetPicture(const engine::Sprite& sprite) {
    if (sprite.empty() || sprite.name.rfind("download/", 0) != 0) return;
    if (auto* e = engine::Engine::tryGet()) e->sprites().removePicture(sprite.name);
}
