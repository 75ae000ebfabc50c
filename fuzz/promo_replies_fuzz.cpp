// Feeds arbitrary bytes to the cross-promotion reply readers and the address helpers. The first
// byte picks the reader; whatever reads must hold the promises the readers make.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "state/PromoReplies.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool hasBackslash(const std::string& s) { return s.find('\\') != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            auto r = promo::parseMoreGamesReply(text);
            if (r.games) {
                check(r.games->size() <= promo::kMaxMoreGames);
                for (const auto& g : *r.games) check(!hasBackslash(g.AppIconUrl) && !hasBackslash(g.AppUrl));
            } else {
                check(!r.why.empty());
            }
            break;
        }
        case 1: {
            auto r = promo::parsePromotionalReply(text);
            if (r.detail) {
                check(r.detail->prob >= 0 && r.detail->prob <= 100);
                check(r.detail->displayCount == 0);
                check(!hasBackslash(r.detail->background_image) && !hasBackslash(r.detail->close_button) &&
                      !hasBackslash(r.detail->redirectUrl));
            } else {
                check(!r.why.empty());
            }
            break;
        }
        default: {
            const std::string u = promo::stringifyUrl(text);
            check(u.empty() || (u.find(' ') == std::string::npos && !hasBackslash(u)));
            check(u.empty() || promo::stringifyUrl(u) == u);
            if (promo::isWebLink(text)) check(text.find(' ') == std::string::npos);
            break;
        }
    }
    return 0;
}
