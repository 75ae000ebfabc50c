// The cloud sync's share of work on one profile: the slot bytes written and read back.
#include <benchmark/benchmark.h>

#include "services/SaveDataCodec.h"

namespace {

void BM_SlotRoundTrip(benchmark::State& state) {
    SAVEDATA data;
    data.myInfo.UserName = "G-482913";
    data.myInfo.userChip = 1234567;
    data.myInfo.totalKnockPlay = 412;
    data.myInfo.totalNoKnockPlay = 97;
    SAVEDATA back;
    std::string error;
    for (auto _ : state) {
        auto bytes = savedata::encode(data);
        if (!savedata::decode(bytes, back, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(back);
        ++data.myInfo.userChip;
    }
}
BENCHMARK(BM_SlotRoundTrip);

}  // namespace
