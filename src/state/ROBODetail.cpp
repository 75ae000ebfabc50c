#include "state/ROBODetail.h"

#include <memory>
#include <mutex>

#include "state/StoredJson.h"

bool ROBODetail::sameAs(const ROBODetail& other) const {
    if (RoboPlayerDetails.size() != other.RoboPlayerDetails.size()) return false;
    for (size_t i = 0; i < RoboPlayerDetails.size(); ++i) {
        const auto& a = RoboPlayerDetails[i];
        const auto& b = other.RoboPlayerDetails[i];
        if (!a || !b ? a != b : !(*a == *b)) return false;
    }
    return true;
}

std::string roboDetailToText(const ROBODetail& r) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto& arr = j["RoboPlayerDetails"] = nlohmann::ordered_json::array();
    for (const auto& robot : r.RoboPlayerDetails) {
        RobotDetail d = robot ? *robot : RobotDetail{};
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["userId"] = d.userId;
        item["username"] = d.username;
        item["chip"] = d.chip;
        arr.push_back(std::move(item));
    }
    return stored::dump(j);
}

bool roboDetailFromText(const std::string& text, ROBODetail& out, std::string* error) {
    out = ROBODetail{};
    auto j = stored::parse(text);
    if (!j || !j->is_object()) {
        if (error) *error = j ? "the stored roster is not a JSON object" : "the stored roster is not JSON";
        return false;
    }
    const auto* arr = stored::member(*j, "RoboPlayerDetails");
    if (!arr || !arr->is_array()) return true;
    for (const auto& item : *arr) {
        auto d = std::make_shared<RobotDetail>();
        stored::readInt(item, "userId", d->userId);
        stored::readString(item, "username", d->username);
        stored::readInt(item, "chip", d->chip);
        out.RoboPlayerDetails.push_back(std::move(d));
    }
    return true;
}

namespace {
// A member's JSON text with every leading and trailing double quote removed.
std::string unquotedText(const nlohmann::json& v) {
    std::string s = v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    size_t b = s.find_first_not_of('"');
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of('"');
    return s.substr(b, e - b + 1);
}
ROBODetail parseRoster(std::string_view text);
}  // namespace

ROBODetail rosterFromText(std::string_view text) {
    // Every new game reads the same roster text (a simulated run makes one game per hand), so the
    // last text read is kept parsed; each caller gets records of its own, since chips change.
    static std::mutex lock;
    static std::string lastText;
    static ROBODetail lastRoster;
    static bool parsed = false;
    std::lock_guard<std::mutex> hold(lock);
    if (!parsed || text != lastText) {
        lastRoster = parseRoster(text);
        lastText.assign(text);
        parsed = true;
    }
    ROBODetail copy;
    copy.RoboPlayerDetails.reserve(lastRoster.RoboPlayerDetails.size());
    for (const RobotRef& r : lastRoster.RoboPlayerDetails) copy.RoboPlayerDetails.push_back(r ? std::make_shared<RobotDetail>(*r) : nullptr);
    return copy;
}

namespace {
ROBODetail parseRoster(std::string_view text) {
    ROBODetail roster;
    auto j = stored::parse(text);
    if (!j || !j->is_array()) return roster;
    for (const auto& item : *j) {
        const auto* id = stored::member(item, "id");
        const auto* un = stored::member(item, "un");
        const auto* chip = stored::member(item, "chip");
        if (!id || !chip) continue;
        // The id must be a bare number; the chip is quoted digits (a bare number also reads).
        auto idValue = id->is_number_integer() ? stored::parseInt32(id->dump()) : std::nullopt;
        auto chipValue = stored::parseInt64(unquotedText(*chip));
        if (!idValue || !chipValue) continue;
        auto d = std::make_shared<RobotDetail>();
        d->userId = *idValue;
        d->username = un ? unquotedText(*un) : std::string{};
        d->chip = *chipValue;
        roster.RoboPlayerDetails.push_back(std::move(d));
    }
    return roster;
}
}  // namespace
