#pragma once
// The game's global state: one long-lived component, created with the first scene and kept
// across scene changes. It owns the profile, chips, statistics, switches, the robot roster and
// the robots at the current table, the table settings, the deck, level and quest progress, and
// the scene-supplied assets many screens share; it loads and saves all of it and changes scenes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CARD.h"
#include "cards/CardColor.h"
#include "cards/Deck.h"
#include "cards/RobotStrength.h"
#include "engine/Component.h"
#include "engine/Hook.h"
#include "engine/Http.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprites.h"
#include "engine/Task.h"
#include "cards/ChipMath.h"
#include "state/MoreGames.h"
#include "state/PromotionalDetail.h"
#include "state/PlayOptions.h"
#include "state/PlayerDetail.h"
#include "state/Prefab.h"
#include "state/QuestVo.h"
#include "state/ROBODetail.h"
#include "state/RgbaImage.h"
#include "state/TablePlayerInfo.h"
#include "state/gameMode.h"

class AlertUI;
class PrivateTableUI;
class PlayOnTableUI;
class CardCell;
class CoinCollectCell;

class GS : public engine::Component {
public:
    // The single instance (set at creation).
    static engine::Ref<GS> Inst;

    // --- supplied by the scene -----------------------------------------------------------
    // Every screen opens through its template; the game's assembly fills them (app/GameAssembly.cpp)
    // and a test or the simulator may replace one.
    Prefab<engine::Component> profilePrefeb, settingPrefeb, helpPrefeb, rateUsPrefeb;  // lobby screens
    Prefab<engine::Component> rouletePrefeb, freeRoulleteprefeb;                       // daily wheel, free spin
    Prefab<engine::Component> LevelUpPrefeb;                                           // level-up pop-up
    std::function<engine::Component&(engine::Node& parent, bool daily)> questPopup;    // quests / achievements
    Prefab<AlertUI> alertPrefeb;                                                       // the alert pop-up
    Prefab<PrivateTableUI> privatePrefeb;                                              // private table
    Prefab<PlayOnTableUI> playonTablePrefeb;                                           // table list
    Prefab<engine::Component> moreGamePrefeb, prompPrefeb;                             // cross-promotion pop-ups
    Prefab<engine::Component> FreeChips;                                               // free-chips screen
    Prefab<engine::Component> hiLoPrefeb;                                              // Hi-Lo game
    Prefab<engine::Component> keyHelpPrefeb;                                          // the keys page
    Prefab<engine::Component> playOptionsPrefeb;                                      // play options
    Prefab<engine::Component> leaderboardPrefeb;                                       // leaderboard screen
    Prefab<engine::Component> statisticsPrefeb;                                        // hand-history statistics
    Prefab<engine::Component> videoPrefeb;                                             // rewarded video
    Prefab<CardCell> cardPrefeb;                                                       // card view
    Prefab<CoinCollectCell> coincollectPrefeb;                                         // flying boot chip
    const RgbaImage& gameIcon = RgbaImage::usualGameIcon();  // written to the icon cache file at creation
    std::vector<std::string> _Clips;             // sound effect clips by id
    int SFX = 0;                                 // the audio source all effects play on
    std::vector<engine::Sprite> OriginalCard;    // the 52 card faces
    std::vector<engine::Sprite> user_pic;        // avatars "U_1" … for the player and the robots
    std::string BaseXmlFile;                     // the initial robot roster text
    std::string _shareTxt;                       // text of the share message
    std::string androidAppLink;                  // this game's store page (a setting; empty = none)
    std::string storeLink;                       // the developer page of the store (a setting)
    int64_t INITIALCHIP = 50000;                 // a new player's chips

    // --- held at run time ----------------------------------------------------------------
    int32_t totalPlayer = 2;             // seats at the table including the player
    int32_t turnNumber = 0;              // player index whose turn comes next
    int64_t boot_amount = 0;             // the table's boot
    // The history's id of the hand whose start (the boot of every seat) the balances hold, 0 when
    // none: saved with them, so that a start finds out whether an unfinished hand's boot is in
    // the saved balance or still has to be taken.
    int64_t handInPlay = 0;
    gameMode _gameMode = gameMode::Classic;
    bool isSoundOn = true, isVibrateOn = true;
    RobotStrength robotStrength = RobotStrength::Standard;  // the robots' strength (the player's setting)
    bool hintsOn = false;                // the table offers the hint control and the H key
    PlayOptions playOptions;             // four-colour deck, large cards, reduced motion, speed
    std::optional<RobotStrength> tableStrength;  // the private table's own choice, for the table it opened
    std::array<std::optional<RobotStrength>, 3> seatStrengths{};  // by player index; the simulator's seats
    bool fromSplash = true;              // the lobby has not opened yet in this run
    bool isLossgame = false;             // the player left a table
    PlayerDetail myProfile;
    ROBODetail ROBODetails;              // the roster
    std::vector<TablePlayerInfo> roboDetails;  // robots at the table; element i is player index i + 1
    CardList totalCards;                 // the deck; the last element is the top card
    std::vector<engine::Sprite>& robo_pic = user_pic;  // the robots' picture set: the same list
    int32_t profilePicIndex = 0;         // the player's avatar in user_pic
    engine::Sprite profilePic;           // the player's avatar
    CardColor card_colors;
    std::array<int64_t, 19> privateBoot{500,   1000,  2000,  3000,   5000,   7000,   10000,  15000,  20000, 25000,
                                        30000, 40000, 50000, 75000, 100000, 150000, 200000, 300000, 500000};
    std::array<int32_t, 5> magic_time{60, 120, 240, 360, 480};          // collect-timer lengths
    std::array<int32_t, 5> respective_chips{500, 750, 1000, 1500, 2000};  // chips per collect step
    int32_t currentLevel = 1;
    int64_t CurrentLevelChips = 0;       // bets counted toward the next level
    // Levels completed whose bonus is not paid yet, oldest first (stored with the balance, so a
    // level-up the game ended before announcing is announced and paid at the next start).
    std::vector<int32_t> pendingLevelUps;
    std::vector<QuestVo> DailyQuests, mileStoneQuests;
    bool isFirst = true;                 // no saved progress was found at start
    std::string version = "0";           // version text of the app that last saved ("0": none, merge afresh)
    int32_t HiLoRewardXChips = 0;        // Hi-Lo multiplier
    std::string GameIconPath;            // the icon cache file (empty when it could not be written)
    std::optional<PromotionalDetail> promotionalDetail;  // the current banner, none until one arrives
    std::vector<MoreGames> _moreGames;
    std::string serviceURL, promotionalURL;  // cross-promotion endpoints (settings; empty = none)

    // --- hooks: raised here, listened to by the screens, connected by the assembly ---------------
    engine::Hook<int64_t> onWalletChanged;  // the balance changed (the new balance)
    engine::Hook<> onSignInRequested;       // the play-games sign-in was asked for (network reachable)
    engine::Hook<> onProfileChanged;        // the player's name or avatar changed
    engine::Hook<> onPlayOptionsChanged;    // setPlayOptions changed an option
    // An analytics event asked for by FabricCustomeEvents (the analytics sender listens).
    static engine::Hook<const std::string&, const nlohmann::json&> onAnalyticsEvent;

    GS();
    ~GS() override;

    // Creates the instance on a node of the current scene when none exists; returns it. The other
    // long-lived components come from the game's assembly (app/GameAssembly.h).
    static GS& ensure();

    // --- the wallet -------------------------------------------------------------------------
    // The one way the balance changes: adds `delta` (negative to take), never below 0 nor past
    // the int64 limit, and raises onWalletChanged. Returns the new balance.
    int64_t addChips(int64_t delta);
    // Whether the player can pay the current table's boot; a table that cannot be paid for does
    // not start (the lobby's "not enough chips" message instead).
    bool canPayBoot() const { return chip_math::canPay(myProfile.userChip, boot_amount); }
    static constexpr const char* kNotEnoughChips = "You do not have enough chips to play!";
    // Folder of the data files: a runtime override, else $TONK_ASSETS_DIR, else the built-in one.
    static std::string assetsDir();
    static void setAssetsDir(std::string dir);

    // --- storage ---------------------------------------------------------------------------
    // Loads profile, level, quests and roster from the store (runs once, from start()).
    void StartupLoad();
    // Writes switches, roster and version, then the profile keys, and flushes the store.
    void SaveData();
    // Writes the profile, statistics, level and quests, and flushes the store.
    void SavePlayerInfo();
    // A profile built from the stored keys.
    PlayerDetail LoadPlayerInfo();
    // Replaces the roster with the initial roster text (robots' chips back to their start).
    void ReInitRobot();

    // --- tables and scenes -----------------------------------------------------------------
    // How player `player` plays when a robot decides for it: its seat's own strength, else the
    // private table's choice, else the setting.
    RobotStrength strengthOf(int player) const;
    // The player's setting, stored at once.
    void setRobotStrength(RobotStrength s);
    void setHintsOn(bool on);
    // Stores the options, applies the speed and reduced motion to the engine's clock and tweens,
    // and raises onPlayOptionsChanged (the screens redraw their cards at once).
    void setPlayOptions(const PlayOptions& options);
    // A roster robot may sit at the current table: chip strictly above five boots.
    bool isQualifying(const RobotDetail& robot) const;
    int32_t qualifyingCount() const;
    // Starts a new table: counts the play, seats robots, loads "Playing".
    void LoadPlayScene();
    // One robot for one seat (see the seating rules in GS.cpp).
    TablePlayerInfo getRobo(bool isShuffle);
    // The stored state has been loaded (saving before would write a new profile over it).
    bool saveLoaded() const { return loaded_; }
    // The seat of the roster robot with this name (a rebuilt hand seats its robots again).
    TablePlayerInfo seatNamedRobot(const std::string& name);
    // The robot picture numbered `picture` (none when the set lacks it).
    engine::Sprite robotPicture(int picture) const;
    // Another hand at the same table: broke robots are replaced, then "Playing" loads.
    void LoadPlayAgainScene();
    // Changes scene (a table load is reported to analytics under the mode's name).
    void LoadNextLevel(const std::string& name);

    // --- shared utilities ------------------------------------------------------------------
    // Chip amounts: "#,0" below a million, else "0.##" millions, billions or trillions + M/B/T.
    static std::string FormatNumber(int64_t num);
    // "RRGGBBAA" → colour; opaque white (and a logged warning) when it does not parse.
    static engine::Color HexToColor(const std::string& hex);
    // Plays sound effect `id` on the effects source when sound is on and someone is watching.
    void PlaySFX(int32_t id);
    // A native toast (callers pass 2 or 3).
    static void ShowToastMsg(const std::string& text, int32_t duration);
    // After `wait` real seconds, toasts "<chips> chips added to your account.".
    engine::Task ShowCustomToastMessage(int64_t chips, float wait);
    // The 4-point cubic Bezier sampled at `segmentsCount` points from p0 to p3 (empty unless 4 points).
    static std::vector<engine::Vec3> AddCurve(const std::vector<engine::Vec3>& points, int32_t segmentsCount);
    static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                             engine::Vec3 p3);
    // Whether the platform reports any network.
    static bool internetAvail();
    // The store page of this game.
    const std::string& getShareRateUrl() const { return androidAppLink; }
    // The developer page of the store.
    const std::string& getSTORELink() const { return storeLink; }
    // Forwards an analytics event to the analytics sender (dropped when none listens).
    static void FabricCustomeEvents(const std::string& name, const nlohmann::json& payload = nlohmann::json::object());
    // Starts the play-games sign-in when network is reachable.
    static void AuthenticateGPG();

    // --- the deck ----------------------------------------------------------------------------
    // A new shuffled 52-card deck in totalCards (the face array keeps its shuffled order).
    void ShuffleCardAssign() { totalCards = deck::buildDeck(OriginalCard); }
    // Forward Fisher–Yates shuffle in place.
    template <class T>
    static void ShuffleArray(std::vector<T>& array) { deck::ShuffleArray(array); }
    // One backward shuffling pass in place.
    template <class T>
    static void ShuffleList(std::vector<T>& list) { deck::ShuffleList(list); }
    // By suit, then value; returns the same list.
    static CardList& SortByValueColor(CardList& array) { return deck::SortByValueColor(array); }
    // By value, equal values in suit order; returns the same list.
    static CardList& SortbyValue(CardList& array) { return deck::SortbyValue(array); }

    // --- cross-promotion -------------------------------------------------------------------
    // This game's identifier at the cross-promotion service, and this build's platform code there.
    static constexpr const char* kServiceGameId = "vantore_table";
    static constexpr const char* kPlatformCode = "13";
    // The request form: "game", "det" and "token" (the sequences add "method"). The token comes
    // from its setting at each request and is never logged.
    static engine::HttpForm promoForm();
    // Start the more-games and the promotional request (nothing without a configured service).
    void moreGameURLData();
    void promotionalGameURLData();
    // The request sequences: nothing without network; post; on a good reply, the split. A failed
    // transfer or a refused reply changes nothing and only reaches the debug log.
    engine::Task DataSendToServer(std::string action, engine::HttpForm form);
    engine::Task PromotionalGameResponse(std::string action, engine::HttpForm form);
    // Reply text → _moreGames / promotionalDetail (the old value stays when the reply is refused).
    void MoreGameDataSplit(const std::string& reply);
    // A new banner also starts its picture downloads.
    void PromotionalDataSplit(const std::string& reply);
    // Downloads the banner's pictures one after the other into _promMainTex and _closeTex.
    engine::Task promotionalImageSet();
    // A picture address made fetchable: "http://" and "https://" addresses are kept, a bare one
    // gets "https://"; "" for an address of another scheme.
    static std::string getStringifyURl(const std::string& url);
    // The more-games pop-up under `parent` when two or more games are known; otherwise the store's
    // developer page without network, or a "loading" toast and a new request; a toast saying why
    // when none of these can help.
    void OpenMoreGames(engine::Node& parent);
    // What OpenMoreGames says when no list can come: offline without a developer page, or no
    // cross-promotion service set up (asking again would only say "loading" for ever).
    static constexpr const char* kMoreGamesOffline = "More games need an internet connection.";
    static constexpr const char* kMoreGamesNotSetUp = "No list of more games is set up for this copy of the game.";
    // Whether the desktop knows an application of this id (false, logged, when it cannot tell).
    static bool isAppInstall(const std::string& packageName);
    // Opens a link from the service in the browser when it is an http or https address.
    static bool OpenServiceLink(const std::string& url);
    // A downloaded picture as a sprite of the registry under a new name; ForgetPicture lets it go.
    static engine::Sprite KeepPicture(engine::Picture picture);
    static void ForgetPicture(const engine::Sprite& sprite);

    // --- lifecycle -------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Whether the store was saved by an older version than the running one (compared part by part).
    bool savedByOlderVersion() const;
    // Text of an asset file in assetsDir(); empty when it cannot be read.
    static std::string readAsset(const std::string& name);
    // While one lives, readAsset reads each file once and answers from memory after that (a file
    // that cannot be read is tried, and warned about, every time): a run that starts a new game
    // for every hand, as the simulator does, reads the roster once. The files must not change
    // under it.
    class KeptAssets {
    public:
        KeptAssets();
        ~KeptAssets();
        KeptAssets(const KeptAssets&) = delete;
        KeptAssets& operator=(const KeptAssets&) = delete;
    };

private:
    void writeIconFile();
    void applyPlayOptions();
    // True when the boot can be paid; otherwise tells the player and returns to the lobby.
    bool admitToTable();
    RobotRef pickRobot() const;
    bool loaded_ = false;
};
