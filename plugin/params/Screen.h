#pragma once

#include "framework/core/Dimensions.h"
#include "framework/events/Broadcaster.h"

namespace Kesh::Presets
{
// The editor's screen record: its saved size and the sizing rules the editor shell applies.
class Screen
{
public:
    virtual ~Screen() = default;

    virtual bool isResizable() const;
    virtual bool hasFixedAspectRatio() const;
    virtual bool hasSizeLimits() const;
    virtual bool drawsResizeCorner() const;
    // Used while dimensions are unset.
    virtual Dimensions<int> getDefaultSize() const;
    // Half the default size.
    virtual Dimensions<int> getMinimumSize() const;
    // No maximum unless both values are positive. 4096 x 4096 here: more than any display shows,
    // and a bound on what a stored size can make a host open.
    virtual Dimensions<int> getMaximumSize() const;

    // The editor size; -1 while unset.
    Dimensions<int> dimensions { -1, -1 };
    // Called when scale changes.
    Events::Broadcaster broadcaster;
    // The display's physical pixel scale last seen by the editor.
    float scale = 1.0f;
};
} // namespace Kesh::Presets
