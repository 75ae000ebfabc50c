// The cloud slot's bytes: the exact layout written, round trips, and what the strict reader refuses.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "services/NrbfReader.h"
#include "services/NrbfWriter.h"
#include "services/SaveDataCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// --- hand assembly from the record layouts (independent of the writer) ---------------------

Bytes& operator<<(Bytes& b, std::initializer_list<uint8_t> raw) {
    b.insert(b.end(), raw);
    return b;
}
Bytes& le32(Bytes& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return b;
}
Bytes& le64(Bytes& b, int64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return b;
}
// A length-prefixed string shorter than 128 bytes: one length byte, then the bytes.
Bytes& lps(Bytes& b, const std::string& s) {
    EXPECT_LT(s.size(), 128u);
    b.push_back(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

const char* const kMembers[] = {"UserName", "userChip", "profileUrl", "totalKnockPlay",
                                "totalKnockWin", "totalNoKnockPlay", "totalNoKnockWin", "isFBLogin"};

void header(Bytes& b, int32_t root) {
    b << std::initializer_list<uint8_t>{0x00};  // SerializedStreamHeader
    le32(b, root);
    le32(b, -1);  // no header records
    le32(b, 1);   // major version
    le32(b, 0);   // minor version
}

void library(Bytes& b) {
    b << std::initializer_list<uint8_t>{0x0C};  // BinaryLibrary
    le32(b, 2);
    lps(b, savedata::kLibraryName);
}

void saveDataClass(Bytes& b, int32_t id) {
    b << std::initializer_list<uint8_t>{0x05};  // ClassWithMembersAndTypes
    le32(b, id);
    lps(b, "SAVEDATA");
    le32(b, 1);
    lps(b, "myInfo");
    b << std::initializer_list<uint8_t>{0x04};  // BinaryType Class, then ClassTypeInfo
    lps(b, "PlayerDetail");
    le32(b, 2);
    le32(b, 2);  // library
}

void playerDetailClass(Bytes& b, int32_t id) {
    b << std::initializer_list<uint8_t>{0x05};
    le32(b, id);
    lps(b, "PlayerDetail");
    le32(b, 8);
    for (const char* m : kMembers) lps(b, m);
    b << std::initializer_list<uint8_t>{1, 0, 1, 0, 0, 0, 0, 0};  // String, Primitive, String, Primitive x5
    b << std::initializer_list<uint8_t>{9, 8, 8, 8, 8, 1};        // Int64, Int32 x4, Boolean
    le32(b, 2);
}

void str(Bytes& b, int32_t id, const std::string& s) {
    b << std::initializer_list<uint8_t>{0x06};  // BinaryObjectString
    le32(b, id);
    lps(b, s);
}

void ref(Bytes& b, int32_t id) {
    b << std::initializer_list<uint8_t>{0x09};  // MemberReference
    le32(b, id);
}

void counters(Bytes& b, const PlayerDetail& p) {
    le32(b, p.totalKnockPlay);
    le32(b, p.totalKnockWin);
    le32(b, p.totalNoKnockPlay);
    le32(b, p.totalNoKnockWin);
    b << std::initializer_list<uint8_t>{static_cast<uint8_t>(p.isFBLogin ? 1 : 0)};
}

PlayerDetail sample() {
    PlayerDetail p;
    p.UserName = "Ana";
    p.userChip = 123456789012;
    p.profileUrl = "http://127.0.0.1/a.png";
    p.totalKnockPlay = 7;
    p.totalKnockWin = 3;
    p.totalNoKnockPlay = 2;
    p.totalNoKnockWin = 1;
    p.isFBLogin = true;
    return p;
}

// The slot as this game writes it: the profile referred to by the root and written after it.
Bytes writtenFixture(const PlayerDetail& p) {
    Bytes b;
    header(b, 1);
    library(b);
    saveDataClass(b, 1);
    ref(b, 3);
    playerDetailClass(b, 3);
    str(b, 4, p.UserName);
    le64(b, p.userChip);
    str(b, 5, p.profileUrl);
    counters(b, p);
    b << std::initializer_list<uint8_t>{0x0B};  // MessageEnd
    return b;
}

bool decodes(const Bytes& b, SAVEDATA* out = nullptr, std::string* why = nullptr) {
    SAVEDATA d;
    std::string error;
    const bool ok = savedata::decode(b, d, error);
    if (out) *out = d;
    if (why) *why = error;
    return ok;
}

// Replaces the first occurrence of `from` by `to`.
Bytes replaced(Bytes b, const Bytes& from, const Bytes& to) {
    auto it = std::search(b.begin(), b.end(), from.begin(), from.end());
    EXPECT_NE(it, b.end());
    if (it == b.end()) return b;
    const auto at = it - b.begin();
    b.erase(b.begin() + at, b.begin() + at + static_cast<long>(from.size()));
    b.insert(b.begin() + at, to.begin(), to.end());
    return b;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// --- the layout ------------------------------------------------------------------------------

TEST(SaveDataCodec, WritesTheHandAssembledLayoutByteForByte) {
    const PlayerDetail p = sample();
    EXPECT_EQ(savedata::encode(SAVEDATA{p}), writtenFixture(p));
    SAVEDATA back;
    ASSERT_TRUE(decodes(writtenFixture(p), &back));
    EXPECT_EQ(back.myInfo, p);
}

// Other writers put the profile inline, declare the library just before it, share one string
// object between equal strings and write null strings.
TEST(SaveDataCodec, ReadsInlineProfilesSharedAndNullStrings) {
    PlayerDetail p = sample();
    p.profileUrl = p.UserName;
    Bytes b;
    header(b, 1);
    library(b);
    saveDataClass(b, 1);
    b << std::initializer_list<uint8_t>{0x0C};  // a library declared among the member values
    le32(b, 8);
    lps(b, "Other, Version=0.0.0.0");
    playerDetailClass(b, 3);  // inline: the member value is the class record itself
    str(b, 4, p.UserName);
    le64(b, p.userChip);
    ref(b, 4);  // profileUrl: the same string object
    counters(b, p);
    b << std::initializer_list<uint8_t>{0x0B};
    SAVEDATA back;
    std::string why;
    ASSERT_TRUE(decodes(b, &back, &why)) << why;
    EXPECT_EQ(back.myInfo, p);

    Bytes nulls = replaced(b, Bytes{0x09, 4, 0, 0, 0}, Bytes{0x0A});  // ObjectNull
    ASSERT_TRUE(decodes(nulls, &back, &why)) << why;
    EXPECT_EQ(back.myInfo.profileUrl, "");
}

TEST(SaveDataCodec, RoundTripsOddProfiles) {
    PlayerDetail base = sample();
    std::vector<PlayerDetail> cases;
    auto add = [&](auto change) {
        PlayerDetail p = base;
        change(p);
        cases.push_back(p);
    };
    add([](PlayerDetail& p) { p.UserName = ""; p.profileUrl = ""; });
    add([](PlayerDetail& p) { p.UserName = std::string(127, 'a'); });     // one length byte
    add([](PlayerDetail& p) { p.UserName = std::string(128, 'b'); });     // two length bytes
    add([](PlayerDetail& p) { p.UserName = std::string(20000, 'c'); });   // three length bytes
    add([](PlayerDetail& p) { p.UserName = "Zoë Ђорђе 王 🂡"; });
    add([](PlayerDetail& p) { p.UserName = std::string("\xff\xfe bad", 6); });  // kept as bytes
    add([](PlayerDetail& p) {
        p.userChip = INT64_MIN;
        p.totalKnockPlay = -1;
        p.totalKnockWin = INT32_MIN;
        p.totalNoKnockPlay = -7;
        p.totalNoKnockWin = -100000;
    });
    add([](PlayerDetail& p) {
        p.userChip = INT64_MAX;
        p.totalKnockPlay = INT32_MAX;
        p.totalKnockWin = INT32_MAX;
        p.totalNoKnockPlay = INT32_MAX;
        p.totalNoKnockWin = INT32_MAX;
        p.isFBLogin = false;
    });
    cases.push_back(PlayerDetail{});
    for (size_t i = 0; i < cases.size(); ++i) {
        SAVEDATA back;
        std::string why;
        ASSERT_TRUE(decodes(savedata::encode(SAVEDATA{cases[i]}), &back, &why)) << i << ": " << why;
        EXPECT_EQ(back.myInfo, cases[i]) << i;
    }
}

// --- refusals ----------------------------------------------------------------------------------

TEST(SaveDataCodec, RefusesEveryTruncation) {
    const Bytes full = writtenFixture(sample());
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_FALSE(decodes(cut)) << "cut at " << n;
    }
}

TEST(SaveDataCodec, RefusesMalformedSlots) {
    const Bytes good = writtenFixture(sample());
    const Bytes end{0x0B};
    Bytes refPrefix{0x09, 3, 0, 0, 0};
    struct Case { const char* what; Bytes bytes; const char* error; };
    Bytes hugeLength = replaced(good, Bytes{0x06, 4, 0, 0, 0, 3}, Bytes{0x06, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07});
    Bytes badPrefix = replaced(good, Bytes{0x06, 4, 0, 0, 0, 3}, Bytes{0x06, 4, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x10});
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes unknownRecord = good;
    unknownRecord.insert(unknownRecord.end() - 1, {0x07});  // BinaryArray before the end
    Bytes duplicate = replaced(good, Bytes{0x06, 5, 0, 0, 0}, Bytes{0x06, 4, 0, 0, 0});
    Bytes badBool = good;
    badBool[badBool.size() - 2] = 2;
    const Case cases[] = {
        {"empty", {}, "no data"},
        {"oversized", Bytes((1 << 20) + 1, 0), "exceed the limit"},
        {"not a stream", Bytes{0x05, 1, 2, 3}, "not a serialization stream"},
        {"string longer than the input", hugeLength, "truncated: string needs 2147483647 bytes"},
        {"length prefix over five bytes", badPrefix, "malformed length prefix"},
        {"wrong version", replaced(good, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 2}), "format version 2.0"},
        {"wrong class name", replaced(good, text("\x0CPlayerDetail\x08"), text("\x0CPlayerDetaiX\x08")), "unexpected class 'PlayerDetaiX'"},
        {"wrong member class", replaced(good, text("\x04\x0CPlayerDetail"), text("\x04\x0CPlayerDetaiX")), "has class 'PlayerDetaiX'"},
        {"root of another class", replaced(good, Bytes{0x00, 1, 0, 0, 0}, Bytes{0x00, 3, 0, 0, 0}), "root object is not a 'SAVEDATA'"},
        {"unknown member", replaced(good, text("\x09isFBLogin"), text("\x09isFBLogon")), "has no member 'isFBLogon'"},
        {"repeated member", replaced(good, text("\x0DtotalKnockWin"), text("\x0EtotalKnockPlay")), "member 'totalKnockPlay' repeated"},
        {"wrong member type", replaced(good, Bytes{9, 8, 8, 8, 8, 1}, Bytes{8, 8, 8, 8, 8, 1}), "primitive type 8, not 9"},
        {"member count", replaced(good, Bytes{8, 0, 0, 0, 0x08}, Bytes{9, 0, 0, 0, 0x08}), "has 9 members, not 8"},
        {"cycle", replaced(good, refPrefix, Bytes{0x09, 1, 0, 0, 0}), "reference cycle through object 1"},
        {"dangling reference", replaced(good, refPrefix, Bytes{0x09, 9, 0, 0, 0}), "refers to missing object 9"},
        {"no profile", replaced(good, refPrefix, Bytes{0x0A}), "no profile"},
        {"unsupported record", unknownRecord, "unsupported record type 7"},
        {"bytes after the end", trailing, "1 bytes after the end record"},
        {"repeated object id", duplicate, "object id 4 repeated"},
        {"boolean out of range", badBool, "holds 2"},
        {"unknown library", replaced(good, Bytes{0x0C, 2, 0, 0, 0}, Bytes{0x0C, 6, 0, 0, 0}), "unknown library 2"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(decodes(c.bytes, nullptr, &why)) << c.what;
        EXPECT_NE(why.find(c.error), std::string::npos) << c.what << ": " << why;
    }
}

// A class that holds itself: nesting inline records or chains of references must stop at the limit.
TEST(NrbfReader, RefusesDeepNestingAndLongReferenceChains) {
    const std::vector<nrbf::ClassLayout> classes = {{"Node", {{"next", nrbf::Kind::Class, "Node"}}}};
    auto nested = [&](int levels) {
        nrbf::NrbfWriter w;
        w.header(1);
        w.library(100000, "lib");
        for (int i = 1; i <= levels; ++i) w.classRecord(i, classes[0], 100000);
        Bytes b = w.take();
        b.push_back(0x0A);  // the innermost next is null
        b.push_back(0x0B);
        return b;
    };
    auto chained = [&](int levels) {
        nrbf::NrbfWriter w;
        w.header(1);
        w.library(100000, "lib");
        for (int i = 1; i <= levels; ++i) {
            w.classRecord(i, classes[0], 100000);
            w.reference(i + 1 <= levels ? i + 1 : 0);
        }
        Bytes b = w.take();
        b.resize(b.size() - 5);
        b.push_back(0x0A);
        b.push_back(0x0B);
        return b;
    };
    nrbf::NrbfReader reader(classes, {.maxBytes = 1 << 24, .maxDepth = 8});
    EXPECT_TRUE(reader.read(nested(9), "Node")) << reader.error();
    EXPECT_FALSE(reader.read(nested(10), "Node"));
    EXPECT_NE(reader.error().find("nested deeper than 8"), std::string::npos) << reader.error();
    EXPECT_FALSE(reader.read(nested(100000), "Node"));  // never recurses past the limit
    EXPECT_TRUE(reader.read(chained(9), "Node")) << reader.error();
    EXPECT_FALSE(reader.read(chained(10), "Node"));
    EXPECT_NE(reader.error().find("references nested deeper than 8"), std::string::npos) << reader.error();
}

}  // namespace
