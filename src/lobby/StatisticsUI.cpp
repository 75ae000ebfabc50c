#include "lobby/StatisticsUI.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/GS.h"
#include "widgets/LobbyWidgets.h"

engine::Ref<StatisticsUI> StatisticsUI::Inst;

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The bars' colours, one per ending, and the chart's line.
constexpr std::array<Color, 4> kEndingColors = {Color::rgba8(255, 196, 64), Color::rgba8(96, 176, 255),
                                                Color::rgba8(150, 220, 120), Color::rgba8(236, 120, 200)};
constexpr Color kLine = Color::rgba8(140, 228, 130);
constexpr Color kGrid = Color::rgba8(255, 255, 255, 40);
constexpr Color kChartBed = Color::rgba8(0, 0, 0, 90);

engine::Image& rect(engine::Node& parent, const std::string& name, Vec2 size, Vec3 pos, Color c) {
    auto& img = lobbyui::image(parent, name, "", size, pos, c);
    img.raycastTarget = false;
    return img;
}

}  // namespace

StatisticsUI& StatisticsUI::Create(engine::Node& parent) {
    engine::Node& root = parent.createChild("StatisticsUI");
    auto& ui = root.addComponent<StatisticsUI>();
    Inst = ui.ref<StatisticsUI>();
    ui.buildFrame(root, "Statistics", {1100, 560});
    ui.summary_ = history_stats::summarize(engine::app().ledger().last(100000));
    engine::Node& panel = *ui.panel;
    if (ui.summary_.balances.empty()) {
        lobbyui::text(panel, "Empty", "No hands recorded yet. Play a table and come back!", 28, {900, 60}, {0, 0, 0},
                      lobbyui::kPanelInk);
        return ui;
    }
    ui.drawChart(panel);
    ui.drawBars(panel);
    return ui;
}

void StatisticsUI::onDestroy() {
    if (Inst.get() == this) Inst.reset();
}

void StatisticsUI::drawChart(engine::Node& panel) {
    const auto& b = summary_.balances;
    lobbyui::text(panel, "ChartTitle", fmt::format("Balance over the last {} hand{}", b.size(), b.size() == 1 ? "" : "s"),
                  24, {kChartSize.x, 32}, kChartAt + Vec3{0, kChartSize.y / 2 + 34, 0}, lobbyui::kPanelHeading)
        .bold = true;
    engine::Node& chart = panel.createChild("Chart");
    chart.setLocalPosition(kChartAt);
    rect(chart, "Bed", kChartSize + Vec2{20, 20}, {0, 0, 0}, kChartBed);
    for (int g = 0; g <= 4; ++g)
        rect(chart, "Grid" + std::to_string(g), {kChartSize.x, 1}, {0, -kChartSize.y / 2 + kChartSize.y * g / 4.f, 0}, kGrid);
    const auto points = history_stats::chartPoints(b, kChartSize);
    // Each step of the line is a thin bar from one point to the next.
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1], c = points[i];
        const float dx = c.x - a.x, dy = c.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        auto& seg = rect(chart, "Step" + std::to_string(i), {len + 1.5f, 3}, {(a.x + c.x) / 2, (a.y + c.y) / 2, 0}, kLine);
        seg.node().setLocalEulerAngles({0, 0, std::atan2(dy, dx) * 180.f / 3.14159265f});
    }
    const Vec2 last = points.back();
    rect(chart, "Last", {9, 9}, {last.x, last.y, 0}, Color::white());
    const auto [lo, hi] = std::minmax_element(b.begin(), b.end());
    auto axis = [&](const char* name, int64_t v, float y) {
        auto& t = lobbyui::text(chart, name, GS::FormatNumber(v), 18, {120, 24}, {-kChartSize.x / 2 - 76, y, 0},
                                lobbyui::kPanelInk);
        t.align = engine::Text::Align::Right;
    };
    axis("High", *hi, kChartSize.y / 2);
    axis("Low", *lo, -kChartSize.y / 2);
    // The line's end is the balance the last hand left, which bonuses, rewards and Hi-Lo may have
    // changed since: the label says so rather than calling it the balance now.
    lobbyui::text(chart, "Now", fmt::format("after the last hand {}", GS::FormatNumber(b.back())), 20, {320, 26},
                  {kChartSize.x / 2 - 150, -kChartSize.y / 2 - 30, 0}, lobbyui::kPanelValue);
}

void StatisticsUI::drawBars(engine::Node& panel) {
    lobbyui::text(panel, "BarsTitle", "Wins by ending", 24, {400, 32}, kBarsAt + Vec3{0, kChartSize.y / 2 + 34, 0},
                  lobbyui::kPanelHeading)
        .bold = true;
    engine::Node& bars = panel.createChild("Bars");
    bars.setLocalPosition(kBarsAt);
    const float barMax = 220;
    const int maxWins = std::max(1, summary_.maxWins());
    const size_t rows = std::min<size_t>(summary_.tables.size(), 4);
    // Each table gets a block of the space between the title and the legend: its caption, then one
    // line per ending it was won by (named, so a line reads without the legend; endings never won
    // there take no line), each line as tall as its count label so no two labels share a pixel;
    // with few tables or few lines the lines grow (a block up to kMaxBlock) and are drawn larger.
    constexpr float kTop = kChartSize.y / 2 + 1, kBottom = -kChartSize.y / 2 - 10;
    constexpr float kCaptionH = 22, kGap = 4, kMaxBlock = 120, kMaxLine = 26;
    size_t lines = 1;
    for (size_t r = 0; r < rows; ++r) lines = std::max(lines, summary_.tables[r].endingsWon().size());
    const float block = std::min(kMaxBlock, (kTop - kBottom) / static_cast<float>(std::max<size_t>(rows, 1)));
    const float line = std::min(kMaxLine, (block - kCaptionH - 2 * kGap) / static_cast<float>(lines));
    const float labelH = line - 1;
    for (size_t r = 0; r < rows; ++r) {
        const auto& t = summary_.tables[r];
        const float top = kTop - block * static_cast<float>(r);
        auto& caption = lobbyui::text(bars, "Table" + std::to_string(r), fmt::format("{} ({} played)", t.table, t.played),
                                      18, {380, kCaptionH}, {0, top - kCaptionH / 2, 0}, lobbyui::kPanelInk);
        caption.align = engine::Text::Align::Left;
        const float linesTop = top - kCaptionH - kGap;
        const std::vector<size_t> won = t.endingsWon();
        if (won.empty()) {
            auto& none = lobbyui::text(bars, fmt::format("NoWins{}", r), "no wins yet", std::min(18.f, labelH),
                                       {200, labelH}, {-190 + 100, linesTop - line * 0.5f, 0}, lobbyui::kPanelInk);
            none.align = engine::Text::Align::Left;
        }
        for (size_t i = 0; i < won.size(); ++i) {
            const size_t e = won[i];
            const float w = barMax * static_cast<float>(t.wins[e]) / static_cast<float>(maxWins);
            const float by = linesTop - line * (static_cast<float>(i) + 0.5f);
            rect(bars, fmt::format("Bar{}_{}", r, e), {w, std::min(14.f, line * 0.7f)}, {-190 + w / 2, by, 0},
                 kEndingColors[e]);
            auto& n = lobbyui::text(bars, fmt::format("Count{}_{}", r, e),
                                    fmt::format("{} {}", t.wins[e], history_stats::kEndings[e]), std::min(18.f, labelH),
                                    {150, labelH}, {-190 + w + 79, by, 0}, lobbyui::kPanelInk);
            n.align = engine::Text::Align::Left;
        }
    }
    // The legend under the bars, two keys a row.
    for (size_t e = 0; e < history_stats::kEndings.size(); ++e) {
        const float x = -190 + 190.f * static_cast<float>(e % 2);
        const float ky = -kChartSize.y / 2 - 24 - 24.f * static_cast<float>(e / 2);
        rect(bars, fmt::format("Key{}", e), {14, 14}, {x + 7, ky, 0}, kEndingColors[e]);
        auto& k = lobbyui::text(bars, fmt::format("KeyText{}", e), history_stats::kEndings[e], 16, {160, 22},
                                {x + 102, ky, 0}, lobbyui::kPanelInk);
        k.align = engine::Text::Align::Left;
    }
}
