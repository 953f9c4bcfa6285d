#pragma once

#include "framework/core/Atomic.h"

namespace Kesh::Audio
{
// The output level of the standalone program's synthesiser feed, shared with the editor's level
// meters. The audio thread stores `level` once per block; each meter increments `displays` once
// when it is built, so the feed can skip measuring while nobody shows it. Both are plain atomics.
struct LevelMeterSource
{
    Atomic<int> displays { 0 };
    // The largest channel level of the last block.
    Atomic<float> level { 0.0f };
};
} // namespace Kesh::Audio
