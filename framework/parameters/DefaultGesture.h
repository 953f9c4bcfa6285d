#pragma once

#include "framework/parameters/Parameter.h"

namespace Kesh::Parameters
{
namespace GestureDetail
{
// Records a control's gesture bracket for kinds that have no host to tell; the value never depends
// on it. The tag keeps the two bases below distinct classes.
template <int Tag>
class Recorded : public Parameter
{
public:
    bool isGestureActive() const override { return gestureActive; }
    void beginGesture() override { gestureActive = true; }
    void endGesture() override { gestureActive = false; }

private:
    bool gestureActive = false;
};
} // namespace GestureDetail

// The gesture base of kinds whose value only the message thread touches.
class DefaultGesture : public GestureDetail::Recorded<0>
{
};

// The gesture base of kinds whose value is shared with the audio thread. The flag itself is only
// touched by controls on the message thread.
class DefaultAtomic : public GestureDetail::Recorded<1>
{
};
} // namespace Kesh::Parameters
