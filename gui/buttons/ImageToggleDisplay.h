#pragma once

#include "framework/events/Broadcaster.h"
#include "gui/buttons/ImageSet.h"
#include "gui/buttons/TransparentToggle.h"
#include "gui/images/DynamicImage.h"

#include <memory>
#include <vector>

namespace Kesh::GUI::Buttons
{
// Shows one of a button's six pictures, chosen by its toggle's value and mouse state, following
// the toggle's broadcasts. All six are loaded once and stacked; switching only changes which one
// is opaque. It takes no clicks. Message thread only.
class ImageToggleDisplay : public juce::Component
{
public:
    // Picture positions: on and off when idle, pressed and hovered.
    enum Index
    {
        onNormalIndex = 0,
        offNormalIndex = 1,
        onDownIndex = 2,
        offDownIndex = 3,
        onHoverIndex = 4,
        offHoverIndex = 5
    };

    explicit ImageToggleDisplay(TransparentToggle& toggle);

    // Unset entries fall back: on-hover to on-normal, off-hover to on-hover, on-down to on-normal,
    // off-down to off-normal.
    void setImages(const ImageSet& set);
    const ImageSet& getImages() const { return images; }

    int getCurrentIndex() const { return currentIndex; }
    DynamicImage* getPicture(int index) const;

    void resized() override;

    // The placement flags given to the pictures by the next setImages.
    int placement = juce::RectanglePlacement::stretchToFit;

private:
    void refresh();
    void showCurrent();

    int currentIndex = offNormalIndex;
    ImageSet images;
    std::vector<std::unique_ptr<DynamicImage>> pictures;
    Events::Listener toggleListener;
    TransparentToggle& toggle;
};
} // namespace Kesh::GUI::Buttons
