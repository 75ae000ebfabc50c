#pragma once
// A strict reader of the binary object-graph format (MS-NRBF) for untrusted bytes.
//
// It accepts only what a stream of the given classes needs: the header, library records, class
// records with member types (inline or as top-level objects), string objects, member references
// (to objects written before or after), null members and the end record. Only the listed classes
// with exactly their listed members and member types are accepted, members in any order. Every
// length and count is checked against the bytes that remain before anything is allocated, class
// records may not nest deeper than the limit, and the object graph reached from the root must be
// free of cycles, dangling references and values of the wrong type. Anything else is refused
// with a message that names the offset and the fault.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "services/Nrbf.h"

namespace nrbf {

// One member value as read.
struct Value {
    enum class Tag { Null, Int, Bool, Ref };
    Tag tag = Tag::Null;
    int64_t number = 0;  // Int
    bool flag = false;   // Bool
    int32_t ref = 0;     // Ref: the object id (inline objects are registered under their id)
};

// One object of the stream: a string or an instance of one of the listed classes.
struct Object {
    int classIndex = -1;         // index into the class list; -1 for a string
    std::string text;            // strings
    std::vector<Value> members;  // class instances, in the listed member order
};

class NrbfReader {
public:
    struct Limits {
        size_t maxBytes = 1 << 20;  // longer input is refused outright
        int maxDepth = 8;           // nesting of inline class records and of references
    };

    explicit NrbfReader(std::vector<ClassLayout> classes) : NrbfReader(std::move(classes), Limits{}) {}
    NrbfReader(std::vector<ClassLayout> classes, Limits limits);

    // Reads a whole stream whose root must be an instance of the class `rootClass`. False, with
    // error() saying why, on any refusal.
    bool read(std::span<const uint8_t> bytes, const std::string& rootClass);
    const std::string& error() const { return error_; }

    // After a successful read: the root object, and the objects a member refers to (null for a
    // null member). The graph has been checked, so a class member refers to an instance of its
    // class and a string member to a string.
    const Object& root() const { return objects_.at(rootId_); }
    const Object* follow(const Value& v) const;
    // The text of a string member ("" for a null one).
    const std::string& text(const Value& v) const;
    // Index of a member of a listed class by name.
    size_t memberIndex(int classIndex, const std::string& name) const;
    int classIndex(const std::string& name) const;

private:
    bool fail(const std::string& what);
    bool need(size_t n, const char* what);
    bool readByte(uint8_t& out, const char* what);
    template <class T>
    bool readLittleEndian(T& out, const char* what);
    bool readInt32(int32_t& out, const char* what);
    bool readInt64(int64_t& out, const char* what);
    bool readString(std::string& out, const char* what);
    bool readHeader();
    bool readLibrary();
    bool readClass(int depth, const std::string* expected, int32_t& id);
    bool readStringObject(int32_t& id);
    bool readMemberValue(const MemberLayout& m, int depth, Value& out);
    bool addObject(int32_t id, Object obj);
    bool checkGraph(int32_t id, int expectedClass, int depth);

    std::vector<ClassLayout> classes_;
    Limits limits_;
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    int32_t rootId_ = 0;
    std::map<int32_t, Object> objects_;
    std::map<int32_t, std::string> libraries_;
    std::vector<int32_t> path_;  // objects on the way from the root while checking the graph
    std::string error_;
};

}  // namespace nrbf
