#include "progression/QuestData.h"

namespace {

template <class J>
void writeVo(J& j, const QuestVo& vo) {
    j = J::object();
    j["id"] = vo.id;
    j["Name"] = vo.Name;
    j["questType"] = static_cast<int32_t>(vo.questType);
    j["Bonus"] = vo.Bonus;
    j["TargetValue"] = vo.TargetValue;
    j["AchievedValue"] = vo.AchievedValue;
    j["tableType"] = static_cast<int32_t>(vo.tableType);
    j["isCompleted"] = vo.isCompleted;
}

template <class J, class T>
void readNumber(const J& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->template get<T>();
}

template <class J>
void readVo(const J& j, QuestVo& vo) {
    vo = QuestVo{};
    if (!j.is_object()) return;
    readNumber(j, "id", vo.id);
    if (auto it = j.find("Name"); it != j.end() && it->is_string()) vo.Name = it->template get<std::string>();
    int32_t type = 0, mode = 0;
    readNumber(j, "questType", type);
    readNumber(j, "tableType", mode);
    vo.questType = static_cast<QuestType>(type);
    vo.tableType = static_cast<gameMode>(mode);
    readNumber(j, "Bonus", vo.Bonus);
    readNumber(j, "TargetValue", vo.TargetValue);
    readNumber(j, "AchievedValue", vo.AchievedValue);
    if (auto it = j.find("isCompleted"); it != j.end() && it->is_boolean()) vo.isCompleted = it->template get<bool>();
}

template <class J>
void writeList(J& j, const std::vector<QuestVo>& list) {
    j = J::array();
    for (const auto& vo : list) {
        J item;
        writeVo(item, vo);
        j.push_back(std::move(item));
    }
}

template <class J>
void readList(const J& j, const char* key, std::vector<QuestVo>& out) {
    out.clear();
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& item : *it) {
        QuestVo vo;
        readVo(item, vo);
        out.push_back(std::move(vo));
    }
}

template <class J>
void writeData(J& j, const QuestData& d) {
    j = J::object();
    J daily, milestones;
    writeList(daily, d.DailyQuest);
    writeList(milestones, d.MilestoneQuest);
    j["DailyQuest"] = std::move(daily);
    j["MilestoneQuest"] = std::move(milestones);
}

template <class J>
void readData(const J& j, QuestData& d) {
    d = QuestData{};
    if (!j.is_object()) return;
    readList(j, "DailyQuest", d.DailyQuest);
    readList(j, "MilestoneQuest", d.MilestoneQuest);
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const QuestVo& vo) { writeVo(j, vo); }
void to_json(nlohmann::json& j, const QuestVo& vo) { writeVo(j, vo); }
void from_json(const nlohmann::ordered_json& j, QuestVo& vo) { readVo(j, vo); }
void from_json(const nlohmann::json& j, QuestVo& vo) { readVo(j, vo); }
void to_json(nlohmann::ordered_json& j, const QuestData& d) { writeData(j, d); }
void to_json(nlohmann::json& j, const QuestData& d) { writeData(j, d); }
void from_json(const nlohmann::ordered_json& j, QuestData& d) { readData(j, d); }
void from_json(const nlohmann::json& j, QuestData& d) { readData(j, d); }

std::string questDataToText(const QuestData& d) {
    nlohmann::ordered_json j;
    writeData(j, d);
    return j.dump();
}

bool questDataFromText(const std::string& text, QuestData& out) {
    out = QuestData{};
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    readData(j, out);
    return true;
}
