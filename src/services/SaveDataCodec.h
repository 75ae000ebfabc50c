#pragma once
// The cloud slot's bytes: a SAVEDATA object graph in the binary object-graph format (MS-NRBF).
//
// Layout written: the stream header (root object 1), the library record (id 2), the SAVEDATA
// class record (object 1) whose one member myInfo refers to object 3, the PlayerDetail class
// record (object 3) with its eight members in declaration order and their types, its two
// strings as string records (objects 4 and 5), and the end record.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/Nrbf.h"
#include "services/SAVEDATA.h"

namespace savedata {

// Library name carried by newly written slots.
inline constexpr const char* kLibraryName = "TonkGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The two classes a slot holds, members in declaration order with their types.
const std::vector<nrbf::ClassLayout>& classes();

std::vector<uint8_t> encode(const SAVEDATA& data);
// Reads slot bytes strictly (see NrbfReader). False, with `error` set and `out` untouched, when
// the bytes hold no SAVEDATA.
bool decode(std::span<const uint8_t> bytes, SAVEDATA& out, std::string& error);

}  // namespace savedata
