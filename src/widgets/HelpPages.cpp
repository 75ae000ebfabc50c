#include "widgets/HelpPages.h"

#include <algorithm>

namespace help_pages {

const std::array<Page, kPageCount>& pages() {
    static const std::array<Page, kPageCount> kPages = {{
        {"Cards and points",
         "Everyone pays the table's boot into the pot and gets five cards. Each card counts its number: "
         "ace 1, two to ten as marked, jack 11, queen 12, king 13. The points of the cards left in your "
         "hand are your deadwood - the lower, the better. On your turn draw one card, from the deck or the "
         "open card on the pile, then end the turn by discarding one card."},
        {"Spreads and hits",
         "A spread is three or more cards laid face up: a run of one suit in order (A-2-3, 7-8-9-10; the ace is "
         "low only, so Q-K-A is no run) or three or four cards of one value. Select the cards and spread them "
         "on your turn. A hit adds one card to any spread on the table, yours or a robot's: the next card "
         "at either end of a run, or the missing card of a value. Spread or hit your last card and you tonk."},
        {"Automatic win on the deal",
         "Right after the deal every hand is checked. If any player's five cards are worth 13 or less, or "
         "exactly 49 or 50, the hand ends at once: the player holding the most points wins it and is paid "
         "two boots. Hands of 14, 48 or 51 play on as usual."},
        {"Knocking",
         "At a Classic table you may knock on your turn, before or after you draw, to end the hand on your "
         "deadwood; laying a spread rules it out for that turn. "
         "Knocking unlocks after your first discard. Each spread you lay locks it for three more of your "
         "discards - the table shows the rounds left. Knock only when you are sure: if a robot holds less "
         "deadwood than you, you lose the knock (a tie goes to you)."},
        {"How a hand ends and pays",
         "A hand ends in one of four ways. Tonk: a player empties their hand and wins two boots. Knock: the "
         "lowest deadwood wins; a winning knocker gets two boots, a losing knocker pays one boot more as a "
         "penalty and the winner gets three. Empty deck: when no card is left to draw, the lowest deadwood "
         "wins two boots. Automatic win: the most points on the deal win two boots. No Knock tables: you "
         "cannot knock there, but the robots can; at Classic tables only you knock."},
    }};
    return kPages;
}

float nextPage(float page, float lastPage) { return page < lastPage ? page + 1 : page; }

float previousPage(float page) { return page > 0 ? page - 1 : page; }

float pageAfterSwipe(float page, float dx, float lastPage) {
    if (dx < -kSwipeThreshold) return nextPage(page, lastPage);
    if (dx > kSwipeThreshold) return previousPage(page);
    return page;
}

float stripPosition(float page, float lastPage) {
    if (lastPage <= 0) return 0;
    return std::clamp(page / lastPage, 0.0f, 1.0f);
}

}  // namespace help_pages
