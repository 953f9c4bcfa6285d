#pragma once

#include "engine/product/ui/UpdateContainer.h"
#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "gui/popups/PopupContainer.h"
#include "gui/scheme/Interface.h"
#include "gui/tooltips/Holder.h"
#include "gui/utils/TextLine.h"
#include "gui/widgets/Widget.h"
#include "plugin/editor/OptionalComp.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
class State;
}

namespace Kesh::GUI::Plugins::VelorinArp
{
class Main;

// The root of the product's user interface, made by the editor shell with the State and laid over
// its whole area. It owns the scheme every widget inside resolves (loaded from the eight layout
// resources), the background, `Main`, the resize-corner picture and the slot of the new-version
// notice, and it is what widgets find above them: the update step after an edit, the popup
// container with the menus' look, the reference size that text and strokes scale with, and the
// maker of value bubbles. Message thread only.
class Editor : public Widget,
               public UpdateContainer,
               public AssetScheme::Holder,
               public PopupContainer,
               public Utils::BoundsReference,
               public ToolTips::Holder
{
public:
    explicit Editor(Audio::Plugins::VelorinArp::State& state);
    ~Editor() override;

    void resized() override;

    // A bubble with the value in Orbitron Bold over the product's bubble picture; the caller owns it.
    juce::Component* createToolTip(const Parameters::Connector& connector) override;
    // Recompiles the playback slots; in the plug-in the synthesiser is switched off first.
    void update() override;
    juce::LookAndFeel& getPopupLookAndFeel() override;
    juce::Rectangle<int> getReferenceBounds() const override;

    Main& getMain() const;
    // The notice now shown; null when none.
    juce::Component* getNotice() const { return noticeHolder.getContent(); }

    // The layout files, in the order they are read into the one element table.
    static const char* const layoutFiles[6];
    static constexpr float bubbleTextHeight = 0.017f;

    Audio::Plugins::VelorinArp::State& state;
    ImageComponent background;
    OptionalComp mainHolder;
    OptionalComp noticeHolder;
    SVGImage resizer;
    Events::Listener versionListener;

private:
    // Shows the notice when the version server knows a newer version that was not dismissed,
    // else removes it.
    void showOrHideNotice();
    void loadScheme();
};
} // namespace Kesh::GUI::Plugins::VelorinArp
