#pragma once
// The stored quest record: the daily and the milestone lists, and its JSON form.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/QuestVo.h"

struct QuestData {
    std::vector<QuestVo> DailyQuest;
    std::vector<QuestVo> MilestoneQuest;

    bool operator==(const QuestData&) const = default;
};

// JSON members in field order; enumerations as integers, isCompleted as true/false.
void to_json(nlohmann::ordered_json& j, const QuestVo& vo);
void to_json(nlohmann::json& j, const QuestVo& vo);
// Lenient: missing or mistyped members keep the new-record default.
void from_json(const nlohmann::ordered_json& j, QuestVo& vo);
void from_json(const nlohmann::json& j, QuestVo& vo);
void to_json(nlohmann::ordered_json& j, const QuestData& d);
void to_json(nlohmann::json& j, const QuestData& d);
void from_json(const nlohmann::ordered_json& j, QuestData& d);
void from_json(const nlohmann::json& j, QuestData& d);

// The compact JSON text of a record, as stored under "Quest".
std::string questDataToText(const QuestData& d);
// Parses stored text; returns false (leaving `out` empty) when the text is not a quest record.
bool questDataFromText(const std::string& text, QuestData& out);
