#include "state/PromoReplies.h"

#include <gtest/gtest.h>

namespace {

using namespace promo;

const char* kTwoGames = R"({"error":false,"data":[
  {"name":"Rummy \"Gold\"","icon":"http:\/\/127.0.0.1:8000\/icon\/1.png","link":"https:\/\/127.0.0.1\/a"},
  {"name":"Solo","icon":"http:\\/\\/127.0.0.1:8000\\/icon\\/2.png","link":"https://127.0.0.1/b"}]})";

TEST(PromoReplies, MoreGamesReadInOrderWithEscapesDecodedAndBackslashesGone) {
    for (std::string wrap : {"", "<pre>"}) {
        SCOPED_TRACE(wrap);
        const std::string text = wrap + kTwoGames + (wrap.empty() ? "" : "</pre>");
        auto r = parseMoreGamesReply(text);
        ASSERT_TRUE(r.games) << r.why;
        ASSERT_EQ(r.games->size(), 2u);
        EXPECT_EQ((*r.games)[0].Appname, "Rummy \"Gold\"");
        EXPECT_EQ((*r.games)[0].AppIconUrl, "http://127.0.0.1:8000/icon/1.png");
        EXPECT_EQ((*r.games)[0].AppUrl, "https://127.0.0.1/a");
        // A doubly escaped slash decodes to "\/" and then loses its backslash.
        EXPECT_EQ((*r.games)[1].AppIconUrl, "http://127.0.0.1:8000/icon/2.png");
    }
}

TEST(PromoReplies, MoreGamesAcceptsOneGameAnEmptyListAndCapsLongOnes) {
    auto one = parseMoreGamesReply(R"({"error":false,"data":[{"name":"A","icon":"i","link":"l"}]})");
    ASSERT_TRUE(one.games);
    EXPECT_EQ(one.games->size(), 1u);
    auto none = parseMoreGamesReply(R"({"error":false,"data":[]})");
    ASSERT_TRUE(none.games);
    EXPECT_TRUE(none.games->empty());
    std::string many = R"({"error":false,"data":[)";
    for (size_t i = 0; i < kMaxMoreGames + 10; ++i)
        many += std::string(i ? "," : "") + R"({"name":"G)" + std::to_string(i) + R"(","icon":"i","link":"l"})";
    auto capped = parseMoreGamesReply(many + "]}");
    ASSERT_TRUE(capped.games);
    ASSERT_EQ(capped.games->size(), kMaxMoreGames);
    EXPECT_EQ(capped.games->back().Appname, "G" + std::to_string(kMaxMoreGames - 1));
}

TEST(PromoReplies, RefusedRepliesGiveNoList) {
    const char* cases[] = {
        R"({"error":true,"data":[{"name":"A","icon":"i","link":"l"}]})",
        R"({"data":[{"name":"A","icon":"i","link":"l"}]})",  // no error flag
        R"({"error":"false","data":[]})",
        R"({"error":false})",
        R"({"error":false,"data":{"name":"A"}})",
        R"({"error":false,"data":[{"name":"A","icon":"i"}]})",
        R"({"error":false,"data":[{"name":null,"icon":"i","link":"l"}]})",
        R"({"error":false,"data":[{"name":"A","icon":"i","link":"l"}, 7]})",
        R"([{"error":false}])",
        "null",
        "",
        "<pre></pre>",
        R"({"error":false,"data":[{"name":"A","icon":"i","link":"l")",  // truncated
        "\xff\xfe{\"error\":false}",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        auto r = parseMoreGamesReply(c);
        EXPECT_FALSE(r.games);
        EXPECT_FALSE(r.why.empty());
    }
}

TEST(PromoReplies, PromotionalBannerAndItsProbability) {
    struct Case { const char* prob; int expect; };
    const Case cases[] = {
        {"40", 40}, {"\"40\"", 40}, {"\" 40 \"", 40}, {"0", 0}, {"\"0\"", 0}, {"100", 100}, {"\"100\"", 100},
        {"250", 100}, {"\"99999999999999999999999\"", 100}, {"-5", 0}, {"\"-5\"", 0}, {"37.9", 37}, {"1e300", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prob);
        const std::string text = std::string(R"(<pre>{"error":false,"data":{"background_image":"http:\/\/h\/bg.png",)") +
                                 R"("close_image":"h\\/x.png","promotional_id":17,"link":"https:\/\/h\/go","probabilities":)" +
                                 c.prob + "}}</pre>";
        auto r = parsePromotionalReply(text);
        ASSERT_TRUE(r.detail) << r.why;
        EXPECT_EQ(r.detail->prob, c.expect);
        EXPECT_EQ(r.detail->background_image, "http://h/bg.png");
        EXPECT_EQ(r.detail->close_button, "h/x.png");
        EXPECT_EQ(r.detail->prom_id, "17");
        EXPECT_EQ(r.detail->redirectUrl, "https://h/go");
        EXPECT_EQ(r.detail->displayCount, 0);
        EXPECT_TRUE(r.detail->_promMainTex.empty());
    }
}

TEST(PromoReplies, RefusedBanners) {
    const std::string head = R"({"error":false,"data":{"background_image":"b","close_image":"c","promotional_id":"1","link":"l",)";
    const std::string cases[] = {
        head + R"("probabilities":"forty"}})",
        head + R"("probabilities":"4 0"}})",
        head + R"("probabilities":""}})",
        head + R"("probabilities":null}})",
        head + R"("probabilities":[40]}})",
        head + R"("other":1}})",
        R"({"error":true,"data":{}})",
        R"({"error":false,"data":[]})",
        R"({"error":false,"data":{"close_image":"c","promotional_id":"1","link":"l","probabilities":5}})",
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(parsePromotionalReply(c).detail);
    }
}

TEST(PromoReplies, StripPreRemovesEveryTag) {
    EXPECT_EQ(stripPre("<pre><pre>{}</pre>x</pre>"), "{}x");
    EXPECT_EQ(stripPre("<pr<pre>e>"), "<pre>");  // one pass: what the removal leaves stays
    EXPECT_EQ(stripPre("<PRE>{}"), "<PRE>{}");
}

TEST(PromoReplies, StringifyKeepsSchemesAndGivesBareAddressesHttps) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"https://h/x.png", "https://h/x.png"},
        {"http://h/x.png", "http://h/x.png"},
        {"HTTPS://h/x.png", "HTTPS://h/x.png"},
        {"http:\\/\\/h\\/x.png", "http://h/x.png"},
        {"https:\\/\\/h\\/a b.png", "https://h/a%20b.png"},
        {"h/icons/x.png", "https://h/icons/x.png"},
        {"ftp://h/x.png", ""},
        {"file:///etc/passwd", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(stringifyUrl(c.in), c.out) << c.in;
}

TEST(PromoReplies, OnlyWebLinksOpen) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://127.0.0.1/store", true}, {"http://h/x", true}, {"HTTP://h", true},
        {"market://details?id=x", false}, {"javascript:alert(1)", false}, {"file:///etc/passwd", false},
        {"https://", false}, {"https://h/a b", false}, {"https://h/\n", false}, {"-https://h", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isWebLink(c.url), c.ok) << c.url;
}

}  // namespace
