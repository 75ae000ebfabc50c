#include "cards/RobotStrength.h"

const char* robotStrengthName(RobotStrength s) {
    switch (s) {
        case RobotStrength::Easy: return "easy";
        case RobotStrength::Standard: return "standard";
        case RobotStrength::Strong: return "strong";
    }
    return "standard";
}

std::optional<RobotStrength> parseRobotStrength(std::string_view name) {
    for (RobotStrength s : {RobotStrength::Easy, RobotStrength::Standard, RobotStrength::Strong})
        if (name == robotStrengthName(s)) return s;
    return std::nullopt;
}

RobotStrength robotStrengthFromInt(int value) {
    if (value == 0) return RobotStrength::Easy;
    if (value == 2) return RobotStrength::Strong;
    return RobotStrength::Standard;
}
