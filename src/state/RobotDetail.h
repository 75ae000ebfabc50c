#pragma once
// One robot identity of the roster.
#include <cstdint>
#include <memory>
#include <string>

struct RobotDetail {
    int32_t userId = 0;    // unique in the roster; also picks the robot's picture
    std::string username;  // display name
    int64_t chip = 0;      // the robot's own chip balance

    bool operator==(const RobotDetail&) const = default;
};

// Shared handle to a roster record: a seated robot and the roster see the same record.
using RobotRef = std::shared_ptr<RobotDetail>;
