// Heap allocations made by this process, counted by the benchmark binary's own operator new.
// A benchmark reads the count around its timed loop and reports allocations per iteration as a
// counter, so a frame that starts allocating shows up beside its time.
#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace bench {

// Allocations since the program started (every operator new, any thread).
uint64_t AllocationCount();

// Counts the allocations of a benchmark's timed loop: make one before the loop, call Report
// after it to publish "allocs/frame" (an iteration of these benchmarks is one frame).
class AllocationMeter {
  public:
    AllocationMeter() : start_(AllocationCount()) {}
    void Report(benchmark::State& state) const {
        const double iterations = static_cast<double>(state.iterations());
        state.counters["allocs/frame"] =
            iterations > 0 ? static_cast<double>(AllocationCount() - start_) / iterations : 0;
    }

  private:
    uint64_t start_;
};

}  // namespace bench
