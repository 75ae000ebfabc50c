#include "lobby/HistoryStats.h"

#include <algorithm>

namespace history_stats {

std::vector<size_t> TableWins::endingsWon() const {
    std::vector<size_t> won;
    for (size_t e = 0; e < wins.size(); ++e)
        if (wins[e] > 0) won.push_back(e);
    return won;
}

int Summary::maxWins() const {
    int m = 0;
    for (const auto& t : tables)
        for (int w : t.wins) m = std::max(m, w);
    return m;
}

Summary summarize(const std::vector<engine::HandRecord>& hands) {
    Summary s;
    for (const auto& h : hands) {
        if (!h.finished) continue;
        s.balances.push_back(h.balanceAfter);
        auto t = std::find_if(s.tables.begin(), s.tables.end(), [&](const TableWins& w) { return w.table == h.table; });
        if (t == s.tables.end()) t = s.tables.insert(s.tables.end(), TableWins{h.table, 0, {}});
        ++t->played;
        if (std::find(h.winners.begin(), h.winners.end(), 0) == h.winners.end()) continue;
        for (size_t e = 0; e < kEndings.size(); ++e)
            if (h.ending == kEndings[e]) ++t->wins[e];
    }
    if (s.balances.size() > kChartHands) s.balances.erase(s.balances.begin(), s.balances.end() - kChartHands);
    return s;
}

std::vector<engine::Vec2> chartPoints(const std::vector<int64_t>& balances, engine::Vec2 size) {
    std::vector<engine::Vec2> out;
    if (balances.empty()) return out;
    const auto [lo, hi] = std::minmax_element(balances.begin(), balances.end());
    const double span = static_cast<double>(*hi) - static_cast<double>(*lo);
    const size_t n = balances.size();
    for (size_t i = 0; i < n; ++i) {
        const float x = n == 1 ? 0.f : -size.x / 2 + size.x * static_cast<float>(i) / static_cast<float>(n - 1);
        const float y = span <= 0 ? 0.f
                                  : static_cast<float>(-size.y / 2 + size.y * ((static_cast<double>(balances[i]) - *lo) / span));
        out.push_back({x, y});
    }
    return out;
}

}  // namespace history_stats
