#pragma once
// The table list: eleven fixed boots, plus the seat-count and mode choices kept for the run.
#include <array>
#include <cstdint>

#include "engine/Ref.h"
#include "widgets/PopupScreen.h"

class PlayonTableCell;

class PlayOnTableUI : public PopupScreen {
public:
    // The boots of the list, in display order.
    static constexpr std::array<int64_t, 11> playOnTableBoot = {1000,  2500,  5000,  10000, 15000, 20000,
                                                                25000, 30000, 50000, 75000, 100000};

    engine::Ref<engine::Node> _cellParent;                  // container of the rows
    std::array<engine::Ref<engine::Node>, 2> modeTickMark;  // Classic, NoKnock
    std::array<engine::Ref<engine::Node>, 2> playerTickMark;  // 2 seats, 3 seats

    // Builds the screen as the top child of `parent`.
    static PlayOnTableUI& Create(engine::Node& parent);
    // Seat buttons (2 or 3, the player included).
    void OnPlayerSelect(int32_t seats);
    // Mode buttons (0 Classic, 1 NoKnock).
    void OnModeSelect(int32_t mode);

    void start() override;
};
