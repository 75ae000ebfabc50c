#pragma once
// The table controller: runs one hand from the boot to the result screen (seat panels, boot,
// deal, reveal, automatic-win check, turn rotation), the player's card actions, the robots'
// timed turns and the four hand-ending sequences.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CARD.h"
#include "cards/GroupType.h"
#include "cards/PlayerView.h"
#include "cards/RobotStrength.h"
#include "cards/StrongRobot.h"
#include "cards/RobotMove.h"
#include "cards/TableRules.h"
#include "progression/ProgressionScreen.h"
#include "engine/Component.h"
#include "engine/HandLedger.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "state/Prefab.h"
#include "table/MoveLog.h"
#include "table/SortType.h"
#include "table/TableStatus.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
class CardCell;
class HUDPlayer;
class HitIndicate;
class RECTTransform;
class TonkHammer;
class TurnLabel;
class WinUI;

class PlayUI : public engine::Component, public ProgressionScreen {
public:
    // The table on display.
    static engine::Ref<PlayUI> Inst;

    using CellRef = engine::Ref<CardCell>;
    using CellList = std::vector<CellRef>;

    // --- hand state ----------------------------------------------------------------------
    CellList UserCards;               // the player's hand views in display order
    CellRef OpenCard;                 // top of the discard pile (none before the first discard)
    bool cardTaken = false;           // the player has drawn this turn
    bool userTurn = false;            // the player's turn is running
    bool isDistributing = false;      // boot, deal and reveal are running
    bool isAutoWin = false;           // the hand ended by an automatic win
    bool isDeckEmptyWin = false;      // the hand ended on an empty deck
    int32_t _first = 0;               // player index dealt next
    int32_t totalcard_dist = 0;       // cards dealt so far
    std::unique_ptr<RobotMove> _roboMove;  // meld rules for the whole table
    std::vector<CellList> _spreadLists;    // every spread on the table, in the order laid
    CellRef RoboTransitCard;          // the card a robot is drawing
    CardList _tmpGrpList;             // the player's selection (ascending value)
    std::vector<engine::Ref<HitIndicate>> _tmpHitList;  // hit markers on screen
    CellRef _hitCard;                 // the hand card a hit moves
    SortType _sortType = SortType::SortAAA;  // order of the next sort
    CardList _cards, _tmpSortList, originalCard;  // sort working lists
    std::vector<engine::Vec3> _levelpath;  // the level-bonus coin path

    // --- scene references ------------------------------------------------------------------
    std::array<engine::Ref<HUDPlayer>, 3> _Players;    // seat panels
    engine::Ref<engine::Node> countdownObj;            // shown before the deal
    engine::Ref<engine::Text> countdownTxt;            // its count: whole seconds until the deal
    engine::Ref<engine::Text> totaldeckTxt;            // deck counter
    engine::Ref<engine::Text> dealTxt;                 // the deal's commitment, short, under the deck
    engine::Ref<engine::Text> dealFullTxt;             // the whole commitment, in the move log panel
    std::array<engine::Ref<engine::Node>, 2> deckCardRef;  // deck and discard pile positions
    engine::Ref<engine::Node> deckBGRef;               // drop area of a dragged discard
    engine::Ref<engine::Node> potAmount;               // pot marker
    engine::Ref<engine::Text> potAmountTxt;
    engine::Ref<engine::Text> userDeadwood;            // the player's deadwood (its parent pops in)
    engine::Ref<engine::Node> TempCardParent;          // the discard pile's container
    engine::Ref<engine::Node> TempCoinParent;          // flying chips and labels
    engine::Ref<engine::Button> deckInitCard;          // the deck button
    engine::Ref<engine::Node> EventSystemObj;          // mirrors the table's touch switch
    std::array<engine::Ref<engine::Node>, 2> handIndicator;  // hints at deck and pile
    engine::Ref<engine::Button> _knockBtn;
    engine::Ref<engine::Image> _knockImg;
    std::array<engine::Color, 2> _knockClrs{engine::Color::white(), engine::Color{0.55f, 0.55f, 0.55f, 1}};
    engine::Ref<engine::Text> _knockTxt;
    engine::Ref<engine::Text> _gameModeTxt;
    engine::Ref<engine::Node> _sortBtn;
    engine::Ref<engine::Node> _sorttnRef;
    engine::Ref<engine::Node> _gameOption;             // the play-button panel
    engine::Ref<engine::Node> _tableIndicator;         // spread hint
    engine::Ref<engine::Animator> _tableAnimator;
    engine::Ref<engine::Button> _tableSpreadBtn;
    engine::Ref<engine::Text> _tableMsg;
    std::array<engine::Ref<engine::Node>, 4> _curveLevelBonus;  // level-bonus path control points
    Prefab<WinUI> winPrefeb;
    Prefab<TurnLabel> turnPrefeb;
    Prefab<TonkHammer> tonkHammerPrefeb;
    Prefab<HitIndicate> _hitPrefeb;
    Prefab<engine::Node> coinPrefeb;
    engine::Ref<engine::Text> statusTxt;               // the status line: what the player can do now
    engine::Ref<engine::Node> moveLogPanel;            // the recent robot moves, opened on demand
    std::vector<engine::Ref<engine::Text>> moveLogRows;  // its rows, newest first
    std::array<engine::Ref<engine::Text>, 3> lastMoveTxt;  // by seat: what that robot did in its last turn

    engine::Ref<engine::Node> hintBtn;                 // the hint control (shown when hints are on)
    engine::Ref<engine::Text> hintTxt;                 // the hint's reason (its parent is the line)
    strong_robot::Hint lastHint;                       // the hint on show (kind None when none)

    // The robots' recent turns, told as sentences (shown by the status line and the log panel).
    MoveLog moveLog;

    PlayUI();
    ~PlayUI() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- flow --------------------------------------------------------------------------------
    void StartRound();
    void SetCountDownAndStartGame();
    engine::Task CollectBootAmount();
    void DeductPlayingPlayersChip();
    engine::Task StartCardDistribution();
    void CardDistributionToPlayer();
    engine::Task OpenUserCard();
    void OpenCardTurn();
    void ShowOpenUserCard(CellRef obj);
    void StartGame();
    void NextPlayerTurn();
    void TurnIndication(int index);
    void UserShowOptions();
    void SetDeadWood();
    engine::Task TouchDeckDisable(float time);
    void OnPlayingOptionClick(const std::string& str);
    void SingleCardAction(const std::string& cardName);
    void SubscribeSingleCardUp(CardCell& cell);
    void UnsubscribeSingleCardUp(CardCell& cell);

    // --- the player's actions ------------------------------------------------------------------
    void OnGamesOptions(const std::string& str);
    void TakeCardFromDeck(int index);
    GroupType CardsGroupType(const CardRef& _cell);
    void SpreadCardTable(int playerIndex, CellList _list);
    void HitCardTable(const CardRef& _firstcard, int _playerIndex);
    void HitCardANDReset(HitIndicate* _indicate, CardRef _firstCard);
    void ShowPossibleHitOptions(bool isAllClear);
    void TableSpread(bool isEnable);
    void SortCardsList();
    void PureSequenceFront();
    void TrioFront();
    engine::Task ReArrangeCards(CardList array);
    void ClearReassign();
    void RestrictCardCell(CardCell& _cell);
    void ResetGroup(engine::Ref<RECTTransform> _trans);
    void ThrowCard(CardCell& card);
    engine::Task DestroyPreOpenCard();

    // --- robots ----------------------------------------------------------------------------------
    engine::Task RobotTakeCard(int index);
    engine::Task RoboResetCard(int index);
    engine::Task RobotThrowCard(int index, float _time);
    // A robot's turn that cannot go on: says why in the log and passes the turn (whose start ends
    // the hand when the deck is empty), so the table never waits on a turn that will not finish.
    void RobotTurnCut(int index, const char* why);
    static void RemoveCardFromMainList(CardList& _list, const std::string& cardName);

    // --- hand end ---------------------------------------------------------------------------------
    engine::Task AutoWin();
    engine::Task DeckEmptyWin();
    engine::Task PlayerKnock(int _index, float wait);
    engine::Task PlayerTonk(int _index, float wait);
    // Automatic win and empty deck: "WIN!" flies from the winner's seat and "LOST" from every other
    // seat (the winner has the highest deadwood when `highestWins`, else the lowest).
    void ResultLabels(bool highestWins);
    // Creates the result screen over the table.
    void OpenResultScreen();

    // --- presentation --------------------------------------------------------------------------------
    void LabelAnimate(int lblIndex, int index);
    void GenerateiTweePaths();
    void PathAnimation(int64_t coin, std::vector<engine::Vec3> _path);
    // The table as the host of level pop-ups and the level-bonus coin flight.
    engine::Node& progressionPopupParent() override { return node(); }
    bool flyLevelBonus(int64_t chips) override {
        PathAnimation(chips, _levelpath);
        return true;
    }
    void CoinAnimations(int64_t chips, std::vector<engine::Vec3> __path);
    engine::Task CoinCollectAnimation(engine::Ref<engine::Node> parent, std::vector<engine::Vec3> __path);
    void CollectValueUpdate(float val);
    void FinishAnim(engine::Node& obj1);
    void FinishAnimLast(engine::Node& obj1);

    // --- hint -----------------------------------------------------------------------------------------
    // Whether the table offers the hint (the setting).
    bool hintsOffered() const;
    // Shows the strong robot's choice for the player's turn: marks the pile, the cards or the
    // knock, and says why; outside the player's turn only says when hints come.
    void ShowHint();
    // Takes the marks and the line away.
    void ClearHint();

    // --- status line ----------------------------------------------------------------------------------
    // The table as the status line reads it.
    TableSituation situation() const;
    // The same written over `s`, whose strings keep their storage.
    void fillSituation(TableSituation& s) const;
    // The snapshot's facts alone (everything but the robot's name and words).
    void fillFacts(TableFacts& s) const;
    // The name shown on the playing robot's seat, or null when no robot plays or its seat has none.
    const std::string* playingRobotName() const;
    // The snapshot's robot name and words, its facts already filled in.
    void fillWords(TableSituation& s, const std::string* robotName) const;
    // Shows the status line, the playing robot's caption and, while it is open, the move log.
    // Nothing while nobody is watching; the first call after brings every view up to date.
    void RefreshStatus();
    // Opens or closes the move log panel.
    void ToggleMoveLog();

    // --- helpers ----------------------------------------------------------------------------------------
    // The seat of a player index (the only robot of a two-player table sits in seat 2).
    int seatOf(int playerIndex) const;
    // The player index of a seat.
    int playerOfSeat(int seat) const;
    // The seat panel at `seat` (null when missing).
    HUDPlayer* seat(int seat) const;
    // Seats in play, in seat order (seat 1 left out at a two-player table).
    std::vector<int> seatsInPlay() const;
    // The table's touch switch; `forGood` keeps it off until the result screen.
    void SetTouch(bool on, bool forGood = false);
    // A hand-ending sequence has started.
    bool handOver() const { return handOver_; }
    // The seat of the robot whose turn runs, or -1.
    int robotSeatPlaying() const { return robotSeatPlaying_; }
    // What the player may do now is decided on this (cards/TableRules.h).
    rules::TurnState turnState() const;
    // The hand's view of the player's card with this name, or null.
    CardCell* userCardByName(const std::string& name) const;
    // The cards of every spread, in the order laid, refilled in a list the table keeps for its
    // storage: read it before the next call.
    const std::vector<CardList>& spreadCards();
    // Hands ended by the automatic win, deck, knock or tonk.
    enum class Ending { None, AutoWin, DeckEmpty, Knock, Tonk };
    Ending ending() const { return ending_; }
    // The hand history's id of the hand on the table (0 while nothing is recorded).
    int64_t handRecordId() const { return handId_; }
    // The commitment shown before the deal (hex SHA-256; empty for a development deal).
    const std::string& dealCommitment() const { return commitment_; }
    // The result screen has paid the hand: it goes into the history as finished.
    void RecordHandEnd(const std::vector<int>& winnerSeats);
    // --- rebuilding a recorded hand ------------------------------------------------------------------
    // The hand the next table deals again from its record: the same seed, faces order and first
    // player; the player's recorded moves are made at the player's turns and the robots reproduce
    // theirs, each checked against the record.
    struct Replay {
        engine::HandRecord hand;
        bool startSaved = false;  // the saved balances already hold this hand's boot
        bool playback = false;    // shown at viewing pace and never written; else resumed on the
                                  // virtual clock (nothing drawn) and played on live from its last move
    };
    static void SetPendingReplay(std::optional<Replay> replay);
    enum class ReplayState { None, Running, Done, Diverged };
    ReplayState replayState() const { return replayState_; }
    // Recorded moves reproduced so far.
    size_t replayedMoves() const { return replayCursor_; }
    // What went wrong when the replay diverged from the record (or its ending did not match).
    const std::string& replayProblem() const { return replayProblem_; }
    // Playback: the recorded ending has been reached (or, for a hand left unfinished, its last move).
    bool playbackEnded() const { return playbackEnded_; }
    // Playback: seconds the player's seat waits before each of its moves, so that they can be seen.
    static constexpr double kPlaybackMoveGap = 0.6;
    // Virtual seconds a replay may take at most before it counts as stuck.
    static constexpr double kReplayTimeLimit = 4 * 3600;

    // The player may make a move now: their turn, touch on, nothing in the way, their cards still.
    bool PlayerMayMove() const;
    // Makes one recorded move of the player's seat (deck, open, spread, hit, discard, knock);
    // false when it cannot be made now.
    bool ApplyPlayerMove(const engine::HandMove& move);

    // Turns the robots and the player have started this hand.
    int32_t turnsPlayed() const { return turnsPlayed_; }
    // Discards destroyed from the bottom of the pile this hand.
    int32_t discardsDestroyed() const { return discardsDestroyed_; }
    // The discard pile as every seat saw it played, oldest first; a card taken back leaves it.
    const CardList& pile() const { return pile_; }
    // What player `player` (0 the player, 1 or 2 a robot) can see of the table now.
    PlayerView viewFor(int player) const;
    // How player `player` decides when a robot plays for it.
    RobotStrength strengthOf(int player) const;

private:
    bool beginEnding(Ending kind);
    // The deal: a fresh seed for the hand's generator when the run is not seeded, the shuffle,
    // the commitment on the table and the hand's first record.
    void DealRecordedHand();
    // The deal's commitment under the deck (its plate shown only for a fair deal) and in full in the move log.
    void ShowDealCommitment();
    // One move into the history, as it happens.
    void recordMove(int seat, const char* kind, const std::string& cards);
    static std::string cardNames(const CellList& cells);
    // Replay: the player's next recorded move once the table waits for it; the end of the replay.
    void StepReplay();
    void DealReplayedHand();
    void ReplayDiverged(std::string problem);
    void ReplayCaughtUp();
    static std::optional<Replay>& pendingReplay();
    std::optional<Replay> replay_;
    ReplayState replayState_ = ReplayState::None;
    size_t replayCursor_ = 0;
    std::string replayProblem_;
    double replayStartedAt_ = 0;
    double replayNextMoveAt_ = -1;
    bool playbackEnded_ = false;
    bool audioMutedBeforeReplay_ = false;
    int64_t handId_ = 0;
    int64_t chipsAtDeal_ = 0;
    std::string commitment_;
    void setKnockButton(bool usable);
    // While the keyboard ring shows, puts it on a card of the player's hand: the draw and the
    // discard switch off the control it was on, and the nearest control left to it would be one
    // of the buttons over the deck that leave the table.
    void keepKeyFocusInHand(CardCell* card);
    std::vector<CellRef> singleCardSubscribers_;
    bool handOver_ = false;
    bool touchLockedForGood_ = false;
    bool handRevealed_ = false;  // the player's cards are face up: the deadwood figure may show
    int robotSeatPlaying_ = -1;  // the seat of the robot whose turn runs, or -1
    uint64_t shownLogRevision_ = ~0ull;  // the move log revision the open log panel shows
    uint64_t captionRevision_ = 0;       // the move log revision the seat captions show
    // The status line as last worked out, and the move log revision its robot's words come from
    // (kNoRevision outside a robot's turn); RefreshStatus compares the table with them every frame.
    static constexpr uint64_t kNoRevision = ~0ull;
    TableSituation shownSituation_;
    uint64_t shownDoingRevision_ = kNoRevision;
    bool statusShown_ = false;
    // Whether the views are kept up to date now; while nobody is watching, false, and notes that
    // the views fell behind.
    bool viewsShown();
    // Brings every view that skipped work while nobody was watching up to date with the table.
    void catchUpViews();
    bool viewsBehind_ = false;
    // The view of the deck's count, the player's deadwood figure and a seat's balance.
    void showDeckCount();
    void showDeadwood();
    void showChips(int playerIndex);
    // The robot's sentence, kept per move log revision.
    mutable std::string robotDoing_;
    mutable uint64_t robotDoingRevision_ = ~0ull;
    Ending ending_ = Ending::None;
    std::vector<CardList> spreadCards_;  // spreadCards' list
    int32_t turnsPlayed_ = 0;
    int32_t discardsDestroyed_ = 0;
    CardList pile_;
    std::vector<engine::Ref<engine::Node>> hintMarks_;
    void pileDiscarded(const CardRef& card);
    void pileTaken(const CardRef& card);
    float shownChips_ = 0;
};
