#include "services/NrbfWriter.h"

namespace nrbf {

void NrbfWriter::header(int32_t rootId) {
    record(Record::SerializedStreamHeader);
    int32(rootId);
    int32(kNoHeaders);
    int32(kMajorVersion);
    int32(kMinorVersion);
}

void NrbfWriter::library(int32_t libraryId, std::string_view name) {
    record(Record::BinaryLibrary);
    int32(libraryId);
    lengthPrefixed(name);
}

void NrbfWriter::classRecord(int32_t objectId, const ClassLayout& layout, int32_t libraryId) {
    record(Record::ClassWithMembersAndTypes);
    // ClassInfo
    int32(objectId);
    lengthPrefixed(layout.name);
    int32(static_cast<int32_t>(layout.members.size()));
    for (const MemberLayout& m : layout.members) lengthPrefixed(m.name);
    // MemberTypeInfo: every member's binary type, then the extra information of those that have it.
    for (const MemberLayout& m : layout.members) {
        BinaryType t = m.kind == Kind::String ? BinaryType::String
                       : m.kind == Kind::Class ? BinaryType::Class
                                               : BinaryType::Primitive;
        byte(static_cast<uint8_t>(t));
    }
    for (const MemberLayout& m : layout.members) {
        switch (m.kind) {
            case Kind::Boolean: byte(static_cast<uint8_t>(Primitive::Boolean)); break;
            case Kind::Int32: byte(static_cast<uint8_t>(Primitive::Int32)); break;
            case Kind::Int64: byte(static_cast<uint8_t>(Primitive::Int64)); break;
            case Kind::Class:  // ClassTypeInfo
                lengthPrefixed(m.className);
                int32(libraryId);
                break;
            case Kind::String: break;
        }
    }
    int32(libraryId);
}

void NrbfWriter::string(int32_t objectId, std::string_view value) {
    record(Record::BinaryObjectString);
    int32(objectId);
    lengthPrefixed(value);
}

void NrbfWriter::reference(int32_t objectId) {
    record(Record::MemberReference);
    int32(objectId);
}

void NrbfWriter::int32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(u >> (8 * i)));
}

void NrbfWriter::int64(int64_t v) {
    const auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(u >> (8 * i)));
}

void NrbfWriter::boolean(bool v) { byte(v ? 1 : 0); }

void NrbfWriter::end() { record(Record::MessageEnd); }

// The byte length in 7-bit groups, low group first, the high bit marking that another follows.
void NrbfWriter::lengthPrefixed(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        byte(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    byte(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.end());
}

std::vector<uint8_t> NrbfWriter::take() {
    std::vector<uint8_t> out;
    out.swap(out_);
    return out;
}

}  // namespace nrbf
