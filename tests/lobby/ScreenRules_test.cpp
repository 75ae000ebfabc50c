// The profile's name and avatar rules, and the help strip's pages and swipes.
#include <string>

#include <gtest/gtest.h>

#include "widgets/HelpPages.h"
#include "lobby/ProfileRules.h"

TEST(ProfileRules, NameKeepsLettersDigitsSpacesAndHyphensUpToTheLimit) {
    struct Case { const char* typed; const char* kept; };
    const Case cases[] = {
        {"Jo_hn!", "John"},
        {"Mary-Ann 2", "Mary-Ann 2"},
        {"Zo\xc3\xab", "Zo"},                        // no letters outside ASCII
        {"", ""},
        {"'; DROP x; --", " DROP x --"},
        {"\t\nTab", "Tab"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMN"},
        {"a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p", "abcdefghijklmn"},  // the limit counts kept characters
    };
    for (const Case& c : cases) EXPECT_EQ(profile_rules::filterName(c.typed), c.kept) << '"' << c.typed << '"';
    EXPECT_EQ(profile_rules::filterName(std::string(200, 'x')).size(), profile_rules::kMaxNameLength);
}

TEST(ProfileRules, AvatarChoiceStopsAtBothEnds) {
    struct Case { int32_t index; size_t count; bool prev, next; };
    const Case cases[] = {{0, 8, false, true}, {3, 8, true, true}, {7, 8, true, false}, {0, 1, false, false},
                          {0, 0, false, false}, {9, 8, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(profile_rules::canChoosePrevious(c.index), c.prev) << c.index << "/" << c.count;
        EXPECT_EQ(profile_rules::canChooseNext(c.index, c.count), c.next) << c.index << "/" << c.count;
    }
    struct Step { int32_t index, delta; size_t count; int32_t to; };
    const Step steps[] = {{0, -1, 8, 0}, {0, 1, 8, 1}, {7, 1, 8, 7}, {12, -1, 8, 7}, {3, 1, 0, 0}};
    for (const Step& s : steps) EXPECT_EQ(profile_rules::stepAvatar(s.index, s.delta, s.count), s.to);
}

TEST(HelpPages, StripStaysWithinItsFivePages) {
    const float last = help_pages::kPageCount - 1;
    float page = 0;
    for (int i = 0; i < 8; ++i) page = help_pages::nextPage(page, last);
    EXPECT_EQ(page, 4);
    for (int i = 0; i < 8; ++i) page = help_pages::previousPage(page);
    EXPECT_EQ(page, 0);
    EXPECT_FLOAT_EQ(help_pages::stripPosition(0, last), 0);
    EXPECT_FLOAT_EQ(help_pages::stripPosition(2, last), 0.5f);
    EXPECT_FLOAT_EQ(help_pages::stripPosition(4, last), 1);
    EXPECT_FLOAT_EQ(help_pages::stripPosition(3, 0), 0);
}

TEST(HelpPages, OnlySwipesLongerThanTheThresholdTurnAPage) {
    struct Case { float page, dx, after; };
    const Case cases[] = {
        {0, -151, 1}, {0, -150, 0}, {0, -149, 0}, {0, 151, 0},  // nothing before the first page
        {2, 151, 1},  {2, 150, 2},  {2, -400, 3}, {4, -151, 4},  // nor after the last
        {4, 300, 3},  {1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help_pages::pageAfterSwipe(c.page, c.dx, help_pages::kPageCount - 1), c.after)
            << "page " << c.page << " dx " << c.dx;
}

TEST(HelpPages, RulesCoverWhatANewPlayerNeeds) {
    std::string all;
    for (const auto& p : help_pages::pages()) {
        EXPECT_FALSE(p.title.empty());
        EXPECT_LT(p.body.size(), 520u) << p.title;  // fits its page at the page's font size
        all += std::string(p.body) + " ";
    }
    for (const char* needed : {"jack 11", "king 13", "ace 1", "three or more", "hit", "13 or less", "49 or 50",
                               "knock", "unlocks", "four ways", "Tonk", "penalty", "Empty deck", "Automatic win",
                               "No Knock"})
        EXPECT_NE(all.find(needed), std::string::npos) << needed;
}
