#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace Kesh::Bench
{
// Wall time of a benchmark's loop, reported as the share of real time one block takes:
// (time per block) / (block length / sample rate). 0.01 means a block costs 1 % of its duration.
class RealTimeShare
{
public:
    RealTimeShare() : start(std::chrono::steady_clock::now()) {}

    double get(const benchmark::State& state, int blockSize, double sampleRate) const
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const auto perBlock = elapsed.count() / (double) std::max<benchmark::IterationCount>(1, state.iterations());
        return perBlock / (blockSize / sampleRate);
    }

private:
    std::chrono::steady_clock::time_point start;
};
} // namespace Kesh::Bench
