#pragma once
// The promotional banner offered by the cross-promotion service.
#include <cstdint>
#include <string>

#include "engine/Sprites.h"

struct PromotionalDetail {
    std::string background_image;  // banner picture address
    std::string close_button;      // close-button picture address
    std::string redirectUrl;       // opened when the banner is tapped
    std::string prom_id;           // the service's id of the promotion
    engine::Sprite _promMainTex;   // downloaded banner (none until downloaded)
    engine::Sprite _closeTex;      // downloaded close button (none until downloaded)
    int32_t prob = 0;              // chance in percent of showing when the lobby opens
    int32_t displayCount = 0;      // times shown in this run
};
