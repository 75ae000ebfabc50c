#pragma once
// The cross-promotion service's replies read as pure functions: from reply text to records, or
// to the reason the reply is refused (the caller then keeps what it had). Nothing here throws,
// whatever the text holds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/MoreGames.h"
#include "state/PromotionalDetail.h"

namespace promo {

// The longest more-games list kept; later entries of a reply are ignored.
inline constexpr size_t kMaxMoreGames = 24;

struct MoreGamesReply {
    std::optional<std::vector<MoreGames>> games;  // the new list, or none: keep the old one
    std::string why;                              // why there is none
};

struct PromotionalReply {
    std::optional<PromotionalDetail> detail;  // the new banner (pictures not yet loaded), or none
    std::string why;
};

// The reply text with every "<pre>" and "</pre>" taken out.
std::string stripPre(std::string_view text);
// A "more_game" reply: {"error": false, "data": [{"name", "icon", "link"}, …]}.
MoreGamesReply parseMoreGamesReply(std::string_view text);
// A "promotional" reply: {"error": false, "data": {"background_image", "close_image",
// "promotional_id", "link", "probabilities"}}; "probabilities" a number or a string of digits,
// clamped to 0..100.
PromotionalReply parsePromotionalReply(std::string_view text);

// A picture address made fetchable: backslashes dropped, spaces as "%20"; an http or https
// address is kept as it is, a bare one gets "https://", one of any other scheme gives "".
std::string stringifyUrl(std::string_view url);
// Whether a link from the service may be opened: http or https, no spaces or control characters.
bool isWebLink(std::string_view url);

}  // namespace promo
