#include "services/NrbfReader.h"

#include <algorithm>
#include <type_traits>

#include <fmt/format.h>

namespace nrbf {

namespace {

// A name from the stream made fit for a message: printable ASCII only, cut short.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (size_t i = 0; i < s.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (s.size() > 40) out += "...";
    return out + "'";
}

BinaryType binaryTypeOf(Kind k) {
    switch (k) {
        case Kind::String: return BinaryType::String;
        case Kind::Class: return BinaryType::Class;
        default: return BinaryType::Primitive;
    }
}

Primitive primitiveOf(Kind k) {
    switch (k) {
        case Kind::Boolean: return Primitive::Boolean;
        case Kind::Int32: return Primitive::Int32;
        default: return Primitive::Int64;
    }
}

const std::string kEmpty;

}  // namespace

NrbfReader::NrbfReader(std::vector<ClassLayout> classes, Limits limits)
    : classes_(std::move(classes)), limits_(limits) {}

int NrbfReader::classIndex(const std::string& name) const {
    for (size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i].name == name) return static_cast<int>(i);
    return -1;
}

size_t NrbfReader::memberIndex(int cls, const std::string& name) const {
    const auto& members = classes_.at(static_cast<size_t>(cls)).members;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == name) return i;
    return members.size();
}

const Object* NrbfReader::follow(const Value& v) const {
    if (v.tag != Value::Tag::Ref) return nullptr;
    auto it = objects_.find(v.ref);
    return it == objects_.end() ? nullptr : &it->second;
}

const std::string& NrbfReader::text(const Value& v) const {
    const Object* o = follow(v);
    return o ? o->text : kEmpty;
}

bool NrbfReader::fail(const std::string& what) {
    if (error_.empty()) error_ = fmt::format("offset {}: {}", pos_, what);
    return false;
}

bool NrbfReader::need(size_t n, const char* what) {
    const size_t left = in_.size() - pos_;
    if (n <= left) return true;
    return fail(fmt::format("truncated: {} needs {} bytes, {} left", what, n, left));
}

bool NrbfReader::readByte(uint8_t& out, const char* what) {
    if (!need(1, what)) return false;
    out = in_[pos_++];
    return true;
}

template <class T>
bool NrbfReader::readLittleEndian(T& out, const char* what) {
    using U = std::make_unsigned_t<T>;
    if (!need(sizeof(T), what)) return false;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<U>(in_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    out = static_cast<T>(u);
    return true;
}

bool NrbfReader::readInt32(int32_t& out, const char* what) { return readLittleEndian(out, what); }
bool NrbfReader::readInt64(int64_t& out, const char* what) { return readLittleEndian(out, what); }

// Length in 1 to 5 groups of 7 bits, low group first; the fifth byte may hold only 3 bits, so
// a length never exceeds 2^31 - 1. The bytes are checked to be there before they are copied.
bool NrbfReader::readString(std::string& out, const char* what) {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
        uint8_t b = 0;
        if (!readByte(b, what)) return false;
        if (i == 4 && (b & 0xF8) != 0) return fail(fmt::format("{}: malformed length prefix", what));
        len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    if (!need(len, what)) return false;
    out.assign(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    return true;
}

bool NrbfReader::readHeader() {
    uint8_t kind = 0;
    if (!readByte(kind, "header")) return false;
    if (kind != static_cast<uint8_t>(Record::SerializedStreamHeader))
        return fail(fmt::format("not a serialization stream (first record {})", kind));
    int32_t headerId = 0, major = 0, minor = 0;
    if (!readInt32(rootId_, "header") || !readInt32(headerId, "header") || !readInt32(major, "header") ||
        !readInt32(minor, "header"))
        return false;
    if (rootId_ <= 0) return fail(fmt::format("root id {} is not positive", rootId_));
    if (major != kMajorVersion || minor != kMinorVersion)
        return fail(fmt::format("format version {}.{} is not {}.{}", major, minor, kMajorVersion, kMinorVersion));
    return true;
}

bool NrbfReader::readLibrary() {
    int32_t id = 0;
    std::string name;
    if (!readInt32(id, "library id") || !readString(name, "library name")) return false;
    if (id <= 0) return fail(fmt::format("library id {} is not positive", id));
    if (!libraries_.emplace(id, std::move(name)).second) return fail(fmt::format("library id {} repeated", id));
    return true;
}

bool NrbfReader::addObject(int32_t id, Object obj) {
    if (id == 0) return fail("object id 0");
    if (!objects_.emplace(id, std::move(obj)).second) return fail(fmt::format("object id {} repeated", id));
    return true;
}

bool NrbfReader::readStringObject(int32_t& id) {
    Object obj;
    if (!readInt32(id, "string id") || !readString(obj.text, "string")) return false;
    if (id <= 0) return fail(fmt::format("string id {} is not positive", id));
    return addObject(id, std::move(obj));
}

bool NrbfReader::readClass(int depth, const std::string* expected, int32_t& id) {
    if (depth > limits_.maxDepth) return fail(fmt::format("class records nested deeper than {}", limits_.maxDepth));
    std::string name;
    int32_t count = 0;
    if (!readInt32(id, "object id") || !readString(name, "class name")) return false;
    const int cls = classIndex(name);
    if (cls < 0) return fail(fmt::format("unexpected class {}", quoted(name)));
    if (expected && name != *expected)
        return fail(fmt::format("found class {} where {} belongs", quoted(name), quoted(*expected)));
    const ClassLayout& layout = classes_[static_cast<size_t>(cls)];
    if (!readInt32(count, "member count")) return false;
    if (count < 0 || static_cast<size_t>(count) != layout.members.size())
        return fail(fmt::format("class {} has {} members, not {}", quoted(name), count, layout.members.size()));

    // Stream order of the members → their listed index.
    std::vector<size_t> order;
    order.reserve(layout.members.size());
    for (size_t i = 0; i < layout.members.size(); ++i) {
        std::string member;
        if (!readString(member, "member name")) return false;
        const size_t at = memberIndex(cls, member);
        if (at == layout.members.size())
            return fail(fmt::format("class {} has no member {}", quoted(name), quoted(member)));
        if (std::find(order.begin(), order.end(), at) != order.end())
            return fail(fmt::format("member {} repeated", quoted(member)));
        order.push_back(at);
    }
    for (size_t at : order) {
        uint8_t t = 0;
        if (!readByte(t, "member type")) return false;
        const MemberLayout& m = layout.members[at];
        if (t != static_cast<uint8_t>(binaryTypeOf(m.kind)))
            return fail(fmt::format("member {} has type {}, not {}", quoted(m.name), t,
                                    static_cast<int>(binaryTypeOf(m.kind))));
    }
    for (size_t at : order) {
        const MemberLayout& m = layout.members[at];
        if (m.kind == Kind::String) continue;
        if (m.kind == Kind::Class) {
            std::string typeName;
            int32_t lib = 0;
            if (!readString(typeName, "member class") || !readInt32(lib, "member library")) return false;
            if (typeName != m.className)
                return fail(fmt::format("member {} has class {}, not {}", quoted(m.name), quoted(typeName),
                                        quoted(m.className)));
            if (!libraries_.count(lib)) return fail(fmt::format("unknown library {}", lib));
            continue;
        }
        uint8_t p = 0;
        if (!readByte(p, "primitive type")) return false;
        if (p != static_cast<uint8_t>(primitiveOf(m.kind)))
            return fail(fmt::format("member {} has primitive type {}, not {}", quoted(m.name), p,
                                    static_cast<int>(primitiveOf(m.kind))));
    }
    int32_t lib = 0;
    if (!readInt32(lib, "library id")) return false;
    if (!libraries_.count(lib)) return fail(fmt::format("unknown library {}", lib));

    Object obj;
    obj.classIndex = cls;
    obj.members.resize(layout.members.size());
    for (size_t at : order)
        if (!readMemberValue(layout.members[at], depth, obj.members[at])) return false;
    return addObject(id, std::move(obj));
}

bool NrbfReader::readMemberValue(const MemberLayout& m, int depth, Value& out) {
    switch (m.kind) {
        case Kind::Boolean: {
            uint8_t b = 0;
            if (!readByte(b, "boolean")) return false;
            if (b > 1) return fail(fmt::format("boolean {} holds {}", quoted(m.name), b));
            out.tag = Value::Tag::Bool;
            out.flag = b == 1;
            return true;
        }
        case Kind::Int32: {
            int32_t v = 0;
            if (!readInt32(v, "int32")) return false;
            out.tag = Value::Tag::Int;
            out.number = v;
            return true;
        }
        case Kind::Int64:
            out.tag = Value::Tag::Int;
            return readInt64(out.number, "int64");
        case Kind::String:
        case Kind::Class: break;
    }
    uint8_t rt = 0;
    for (;;) {
        if (!readByte(rt, "member record")) return false;
        if (rt != static_cast<uint8_t>(Record::BinaryLibrary)) break;
        if (!readLibrary()) return false;  // a library may be declared just before its first class
    }
    switch (static_cast<Record>(rt)) {
        case Record::ObjectNull: out.tag = Value::Tag::Null; return true;
        case Record::MemberReference:
            if (!readInt32(out.ref, "reference")) return false;
            if (out.ref <= 0) return fail(fmt::format("reference to id {}", out.ref));
            out.tag = Value::Tag::Ref;
            return true;
        case Record::BinaryObjectString:
            if (m.kind != Kind::String) break;
            out.tag = Value::Tag::Ref;
            return readStringObject(out.ref);
        case Record::ClassWithMembersAndTypes:
            if (m.kind != Kind::Class) break;
            out.tag = Value::Tag::Ref;
            return readClass(depth + 1, &m.className, out.ref);
        default: break;
    }
    return fail(fmt::format("record type {} cannot hold member {}", rt, quoted(m.name)));
}

bool NrbfReader::checkGraph(int32_t id, int cls, int depth) {
    if (depth > limits_.maxDepth) return fail(fmt::format("references nested deeper than {}", limits_.maxDepth));
    path_.push_back(id);
    const Object& obj = objects_.at(id);
    const ClassLayout& layout = classes_[static_cast<size_t>(cls)];
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const MemberLayout& m = layout.members[i];
        const Value& v = obj.members[i];
        if (v.tag != Value::Tag::Ref) continue;
        if (std::find(path_.begin(), path_.end(), v.ref) != path_.end())
            return fail(fmt::format("reference cycle through object {}", v.ref));
        auto it = objects_.find(v.ref);
        if (it == objects_.end())
            return fail(fmt::format("member {} refers to missing object {}", quoted(m.name), v.ref));
        if (m.kind == Kind::String) {
            if (it->second.classIndex != -1) return fail(fmt::format("string {} refers to an object", quoted(m.name)));
            continue;
        }
        const int want = classIndex(m.className);
        if (it->second.classIndex != want)
            return fail(fmt::format("member {} refers to an object that is not a {}", quoted(m.name),
                                    quoted(m.className)));
        if (!checkGraph(v.ref, want, depth + 1)) return false;
    }
    path_.pop_back();
    return true;
}

bool NrbfReader::read(std::span<const uint8_t> bytes, const std::string& rootClass) {
    in_ = bytes;
    pos_ = 0;
    rootId_ = 0;
    objects_.clear();
    libraries_.clear();
    path_.clear();
    error_.clear();
    if (bytes.empty()) return fail("no data");
    if (bytes.size() > limits_.maxBytes)
        return fail(fmt::format("{} bytes exceed the limit of {}", bytes.size(), limits_.maxBytes));
    if (!readHeader()) return false;
    for (;;) {
        uint8_t rt = 0;
        if (!readByte(rt, "record type")) return false;
        int32_t id = 0;
        switch (static_cast<Record>(rt)) {
            case Record::BinaryLibrary:
                if (!readLibrary()) return false;
                continue;
            case Record::ClassWithMembersAndTypes:
                if (!readClass(0, nullptr, id)) return false;
                continue;
            case Record::BinaryObjectString:
                if (!readStringObject(id)) return false;
                continue;
            case Record::MessageEnd: break;
            default: return fail(fmt::format("unsupported record type {}", rt));
        }
        break;
    }
    if (pos_ != in_.size()) return fail(fmt::format("{} bytes after the end record", in_.size() - pos_));
    auto root = objects_.find(rootId_);
    if (root == objects_.end()) return fail(fmt::format("root object {} is missing", rootId_));
    const int want = classIndex(rootClass);
    if (want < 0 || root->second.classIndex != want)
        return fail(fmt::format("root object is not a {}", quoted(rootClass)));
    return checkGraph(rootId_, want, 0);
}

}  // namespace nrbf
