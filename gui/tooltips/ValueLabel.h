#pragma once

#include "framework/binaries/Resource.h"
#include "gui/images/DynamicImage.h"
#include "gui/labels/ParamValue.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::ToolTips
{
// A value bubble: the parameter's value as text, filling the bubble. Message thread only.
class ValueLabel : public Widget
{
public:
    explicit ValueLabel(const Parameters::Connector& connector);

    void resized() override;

    Labels::ParamValue valueText;
};

// A value bubble over a background picture. Message thread only.
class ValueLabelWithBackground : public ValueLabel
{
public:
    ValueLabelWithBackground(const Parameters::Connector& connector, const Binaries::Resource& backgroundImage);

    DynamicImage background;
};
} // namespace Kesh::GUI::ToolTips
