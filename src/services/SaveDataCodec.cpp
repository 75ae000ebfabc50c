#include "services/SaveDataCodec.h"

#include "services/NrbfReader.h"
#include "services/NrbfWriter.h"

namespace savedata {

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kProfileId = 3;
constexpr int32_t kNameId = 4;
constexpr int32_t kUrlId = 5;

const char* const kSaveData = "SAVEDATA";
const char* const kPlayerDetail = "PlayerDetail";

}  // namespace

const std::vector<nrbf::ClassLayout>& classes() {
    using nrbf::Kind;
    static const std::vector<nrbf::ClassLayout> layouts = {
        {kSaveData, {{"myInfo", Kind::Class, kPlayerDetail}}},
        {kPlayerDetail,
         {{"UserName", Kind::String, {}},
          {"userChip", Kind::Int64, {}},
          {"profileUrl", Kind::String, {}},
          {"totalKnockPlay", Kind::Int32, {}},
          {"totalKnockWin", Kind::Int32, {}},
          {"totalNoKnockPlay", Kind::Int32, {}},
          {"totalNoKnockWin", Kind::Int32, {}},
          {"isFBLogin", Kind::Boolean, {}}}},
    };
    return layouts;
}

std::vector<uint8_t> encode(const SAVEDATA& data) {
    const auto& layouts = classes();
    const PlayerDetail& p = data.myInfo;
    nrbf::NrbfWriter w;
    w.reserve(400 + p.UserName.size() + p.profileUrl.size());
    w.header(kRootId);
    w.library(kLibraryId, kLibraryName);
    w.classRecord(kRootId, layouts[0], kLibraryId);
    w.reference(kProfileId);  // the profile follows as its own record
    w.classRecord(kProfileId, layouts[1], kLibraryId);
    w.string(kNameId, p.UserName);
    w.int64(p.userChip);
    w.string(kUrlId, p.profileUrl);
    w.int32(p.totalKnockPlay);
    w.int32(p.totalKnockWin);
    w.int32(p.totalNoKnockPlay);
    w.int32(p.totalNoKnockWin);
    w.boolean(p.isFBLogin);
    w.end();
    return w.take();
}

bool decode(std::span<const uint8_t> bytes, SAVEDATA& out, std::string& error) {
    // Two levels of objects at most: the root and its profile.
    nrbf::NrbfReader reader(classes(), {.maxBytes = 1 << 20, .maxDepth = 2});
    if (!reader.read(bytes, kSaveData)) {
        error = reader.error();
        return false;
    }
    const nrbf::Object* profile = reader.follow(reader.root().members[0]);
    if (!profile) {
        error = "the slot holds no profile";
        return false;
    }
    const auto& m = profile->members;  // listed order: the declaration order above
    PlayerDetail p;
    p.UserName = reader.text(m[0]);
    p.userChip = m[1].number;
    p.profileUrl = reader.text(m[2]);
    p.totalKnockPlay = static_cast<int32_t>(m[3].number);
    p.totalKnockWin = static_cast<int32_t>(m[4].number);
    p.totalNoKnockPlay = static_cast<int32_t>(m[5].number);
    p.totalNoKnockWin = static_cast<int32_t>(m[6].number);
    p.isFBLogin = m[7].flag;
    out.myInfo = std::move(p);
    return true;
}

}  // namespace savedata
