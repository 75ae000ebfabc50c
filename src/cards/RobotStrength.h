#pragma once
// How well the robots play: easy (plainly weaker choices), standard (the table's own robot, the
// default) and strong (decides from what a seat can see, estimating the cards it has not seen).
#include <optional>
#include <string_view>

enum class RobotStrength { Easy = 0, Standard = 1, Strong = 2 };

// "easy", "standard", "strong".
const char* robotStrengthName(RobotStrength s);
// The strength of a name (exactly as robotStrengthName writes it), or nothing.
std::optional<RobotStrength> parseRobotStrength(std::string_view name);
// The strength stored as a number (0 easy, 1 standard, 2 strong); other numbers read as standard.
RobotStrength robotStrengthFromInt(int value);
