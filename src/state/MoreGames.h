#pragma once
// One promoted game of the more-games list.
#include <string>

struct MoreGames {
    std::string Appname;
    std::string AppIconUrl;
    std::string AppUrl;
};
