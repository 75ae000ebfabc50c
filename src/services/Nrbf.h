#pragma once
// Record, member-type and primitive-type codes of the binary object-graph format (MS-NRBF), and
// the class descriptions the slot writer and the strict slot reader share.
#include <cstdint>
#include <string>
#include <vector>

namespace nrbf {

// Record kinds (RecordTypeEnumeration); only the ones this game writes or accepts.
enum class Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

// Member kinds (BinaryTypeEnumeration).
enum class BinaryType : uint8_t { Primitive = 0, String = 1, Class = 4 };

// Primitive kinds (PrimitiveTypeEnumeration).
enum class Primitive : uint8_t { Boolean = 1, Int32 = 8, Int64 = 9 };

// What one member holds, as far as a slot goes.
enum class Kind { Boolean, Int32, Int64, String, Class };

struct MemberLayout {
    std::string name;
    Kind kind;
    std::string className;  // the member's class, for Kind::Class
};

// One class a stream may hold: its name and its members in declaration order.
struct ClassLayout {
    std::string name;
    std::vector<MemberLayout> members;
};

// Stream header values this game writes and accepts.
inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;
// Header id written by the common writers when a stream carries no header records.
inline constexpr int32_t kNoHeaders = -1;

}  // namespace nrbf
