#pragma once

#include "editor/StateGUIConnector.h"
#include "editor/arp/ArpEditing.h"
#include "editor/arp/SeqControllerOwner.h"
#include "editor/header/ArpHeader.h"
#include "editor/modules/BottomModuleHolder.h"
#include "editor/modules/BrushModule.h"
#include "editor/previews/PatternPreview.h"
#include "gui/images/ImageComponent.h"
#include "gui/images/SVGImage.h"
#include "gui/widgets/Widget.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The editor's one content component: it builds every module, stacks them and places them by
// element name. It takes the keyboard focus, so that its handler hears the editor's keys. Message
// thread only.
class Main : public Widget
{
public:
    explicit Main(Audio::Plugins::VelorinArp::State& state);

    void resized() override;

    Audio::Plugins::VelorinArp::State& state;
    StateGUIConnector stateConnector;
    SeqControllerOwner seqControllerOwner;
    Modules::BottomModuleHolder bottom;
    Modules::ArpHeader header;
    SVGImage keyswitch;
    Modules::PatternPreview preview;
    Modules::BrushModule brushModule;
    Modules::ArpEditing arpEditing;
    ImageComponent previewBackground;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
