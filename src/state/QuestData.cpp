#include "state/QuestData.h"

#include "state/StoredJson.h"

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

template <class J>
void readVo(const J& j, QuestVo& vo) {
    vo = QuestVo{};
    stored::readInt(j, "id", vo.id);
    stored::readString(j, "Name", vo.Name);
    stored::readEnum(j, "questType", vo.questType, 0, 8);
    stored::readInt(j, "Bonus", vo.Bonus);
    stored::readInt(j, "TargetValue", vo.TargetValue);
    stored::readInt(j, "AchievedValue", vo.AchievedValue);
    stored::readEnum(j, "tableType", vo.tableType, 0, 1);
    stored::readBool(j, "isCompleted", vo.isCompleted);
}

template <class J>
void writeList(J& arr, const std::vector<QuestVo>& list) {
    arr = J::array();
    for (const auto& vo : list) {
        J item;
        writeVo(item, vo);
        arr.push_back(std::move(item));
    }
}

// An element that is not an object reads as a new record.
template <class J>
void readList(const J& obj, const char* key, std::vector<QuestVo>& list) {
    list.clear();
    const J* arr = stored::member(obj, key);
    if (!arr || !arr->is_array()) return;
    for (const auto& item : *arr) {
        QuestVo vo;
        readVo(item, vo);
        list.push_back(std::move(vo));
    }
}

template <class J>
void writeData(J& j, const QuestData& d) {
    j = J::object();
    writeList(j["DailyQuest"], d.DailyQuest);
    writeList(j["MilestoneQuest"], d.MilestoneQuest);
}

template <class J>
void readData(const J& j, QuestData& d) {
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
    return stored::dump(j);
}

bool questDataFromText(const std::string& text, QuestData& out) {
    out = QuestData{};
    auto j = stored::parseObject(text);
    if (!j) return false;
    readData(*j, out);
    return true;
}
