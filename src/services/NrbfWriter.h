#pragma once
// Writes records of the binary object-graph format (MS-NRBF) one after another, little-endian,
// strings as length-prefixed UTF-8. The caller orders the records; the writer lays out bytes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "services/Nrbf.h"

namespace nrbf {

class NrbfWriter {
public:
    // SerializationHeaderRecord: the root object's id, no header records, version 1.0.
    void header(int32_t rootId);
    // BinaryLibrary: a library id and its name.
    void library(int32_t libraryId, std::string_view name);
    // ClassWithMembersAndTypes: the class's members with their types; class-typed members name
    // their class in the same library. The member values follow as separate writes.
    void classRecord(int32_t objectId, const ClassLayout& layout, int32_t libraryId);
    // BinaryObjectString: a string object (a member value or a later-referenced object).
    void string(int32_t objectId, std::string_view value);
    // MemberReference: a member whose value is the object with this id.
    void reference(int32_t objectId);
    // Untyped primitive member values.
    void int32(int32_t v);
    void int64(int64_t v);
    void boolean(bool v);
    // MessageEnd.
    void end();

    // The bytes written so far; the writer is empty afterwards.
    std::vector<uint8_t> take();
    void reserve(size_t n) { out_.reserve(n); }

private:
    void byte(uint8_t b) { out_.push_back(b); }
    void record(Record r) { byte(static_cast<uint8_t>(r)); }
    void lengthPrefixed(std::string_view s);

    std::vector<uint8_t> out_;
};

}  // namespace nrbf
