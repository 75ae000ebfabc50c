#pragma once
// The statistics screen, opened from the profile: the balance after each of the last 200 hands
// as a line chart, and the player's wins by ending for each table kind as bars. It reads the hand
// history, so it keeps its figures when the saved game is reset.
#include "engine/Ref.h"
#include "lobby/HistoryStats.h"
#include "widgets/PopupScreen.h"

class StatisticsUI : public PopupScreen {
public:
    static engine::Ref<StatisticsUI> Inst;
    // Where the chart and the bars are drawn on the panel.
    static constexpr engine::Vec2 kChartSize{540, 300};
    static constexpr engine::Vec3 kChartAt{-200, 10, 0};
    static constexpr engine::Vec3 kBarsAt{300, 10, 0};

    // Builds the screen as the top child of `parent`, with the history as it stands.
    static StatisticsUI& Create(engine::Node& parent);
    const history_stats::Summary& summary() const { return summary_; }
    void onDestroy() override;

private:
    void drawChart(engine::Node& panel);
    void drawBars(engine::Node& panel);
    history_stats::Summary summary_;
};
