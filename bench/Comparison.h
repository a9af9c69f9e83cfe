#pragma once

namespace bench {

// Asks the benchmark program to print, after all its runs, the ratio of the
// median time of subject to that of baseline (full run names, such as
// "BM_LooperPingPong/real_time"). Used at namespace scope:
//   static bench::Comparison sLoad("BM_Load", "BM_LoadFloor");
class Comparison {
public:
    Comparison(const char* subject, const char* baseline);
};

} // namespace bench
