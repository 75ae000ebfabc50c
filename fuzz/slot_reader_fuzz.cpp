// Feeds arbitrary bytes to the strict cloud-slot reader. Whatever it accepts must write back to
// bytes that read to the same record; a refusal must say why.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "services/NrbfReader.h"
#include "services/SaveDataCodec.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    SAVEDATA d;
    std::string error;
    if (savedata::decode(bytes, d, error)) {
        check(error.empty());
        SAVEDATA back;
        check(savedata::decode(savedata::encode(d), back, error));
        check(back == d);
    } else {
        check(!error.empty());
        check(d == SAVEDATA{});
    }
    // A class that may hold itself, to reach the nesting and cycle checks with any shape.
    static const std::vector<nrbf::ClassLayout> nodes = {
        {"Node", {{"next", nrbf::Kind::Class, "Node"}, {"name", nrbf::Kind::String, {}}}}};
    nrbf::NrbfReader reader(nodes, {.maxBytes = 1 << 16, .maxDepth = 4});
    if (reader.read(bytes, "Node")) (void)reader.text(reader.root().members[1]);
    else check(!reader.error().empty());
    return 0;
}
