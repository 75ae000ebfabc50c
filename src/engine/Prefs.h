#pragma once
// Key-value preferences store (integers and text). Reads see every set at once; sets and
// deletes reach storage only when flush() commits them together.
#include <cstdint>
#include <string>

namespace engine {

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual bool hasKey(const std::string& key) const = 0;
    // Value of an integer key; `def` when missing or not a whole number (a real store also
    // reads decimal text here).
    virtual int getInt(const std::string& key, int def = 0) const = 0;
    // Value of a text key; `def` when missing (a real store gives an integer as decimal text).
    virtual std::string getString(const std::string& key, const std::string& def = "") const = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;
    // Commits pending changes atomically; false (and logged) when storage failed.
    virtual bool flush() = 0;
};

}  // namespace engine
