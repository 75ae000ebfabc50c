#pragma once
// In-memory preferences with the store's flush semantics: changes are pending until flush().
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/PrefValue.h"
#include "engine/Prefs.h"

namespace engine {

class MemoryPrefs : public Prefs {
public:
    using Value = std::variant<int, std::string>;

    bool hasKey(const std::string& key) const override { return lookup(key).has_value(); }
    // Reads convert like the real store's: decimal text as an integer, an integer as its text.
    int getInt(const std::string& key, int def = 0) const override {
        auto v = lookup(key);
        if (!v) return def;
        if (const int* i = std::get_if<int>(&*v)) return *i;
        return prefAsInt(PrefValue{std::get<std::string>(*v)}).value_or(def);
    }
    std::string getString(const std::string& key, const std::string& def = "") const override {
        auto v = lookup(key);
        if (!v) return def;
        if (const int* i = std::get_if<int>(&*v)) return std::to_string(*i);
        return std::get<std::string>(*v);
    }
    void setInt(const std::string& key, int value) override { pending_[key] = Value{value}; }
    void setString(const std::string& key, const std::string& value) override { pending_[key] = Value{value}; }
    void deleteKey(const std::string& key) override { pending_[key] = std::nullopt; }
    void deleteAll() override {
        pending_.clear();
        for (auto& [k, v] : committed_) pending_[k] = std::nullopt;
    }
    bool flush() override {
        for (auto& [k, v] : pending_) {
            if (v) committed_[k] = *v;
            else committed_.erase(k);
        }
        pending_.clear();
        ++flushCount_;
        return true;
    }

    // Drops unflushed changes, as a restart after a crash would.
    void discardPending() { pending_.clear(); }
    // What storage holds (flushed values only).
    const std::map<std::string, Value>& committed() const { return committed_; }
    int flushCount() const { return flushCount_; }

private:
    std::optional<Value> lookup(const std::string& key) const {
        if (auto p = pending_.find(key); p != pending_.end()) return p->second;
        if (auto c = committed_.find(key); c != committed_.end()) return c->second;
        return std::nullopt;
    }
    std::map<std::string, Value> committed_;
    std::map<std::string, std::optional<Value>> pending_;
    int flushCount_ = 0;
};

}  // namespace engine
