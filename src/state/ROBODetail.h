#pragma once
// The robot roster. Order matters: seats are filled in roster order after a shuffle.
#include <string>
#include <string_view>
#include <vector>

#include "state/RobotDetail.h"

struct ROBODetail {
    std::vector<RobotRef> RoboPlayerDetails;

    // Same robots (by value) in the same order.
    bool sameAs(const ROBODetail& other) const;
};

// Compact JSON as stored under "robots": {"RoboPlayerDetails":[{"userId":..,"username":..,"chip":..}]}.
std::string roboDetailToText(const ROBODetail& r);
// Reads the stored roster leniently. False, with `error` describing why and `out` empty, when
// the text is not a JSON object; missing or mistyped members keep new-record defaults.
bool roboDetailFromText(const std::string& text, ROBODetail& out, std::string* error = nullptr);
// Builds a roster from the initial roster text: a JSON array of {"id": n, "un": "name",
// "chip": "digits"} in roster order. Elements whose id or chip do not read as numbers are skipped.
ROBODetail rosterFromText(std::string_view text);
