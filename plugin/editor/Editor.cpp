#include "plugin/editor/Editor.h"

#include "framework/files/DevFlags.h"
#include "framework/undo/Manager.h"
#include "plugin/editor/CornerLnF.h"
#include "plugin/editor/HostKeys.h"
#include "plugin/editor/Window.h"
#include "plugin/params/StateBase.h"
#include "plugin/processor/ProcessorBase.h"

namespace Kesh::Audio::Plugin
{
namespace
{
StateBase* stateOf(juce::AudioProcessor& processor)
{
    auto* base = dynamic_cast<ProcessorBase*>(&processor);
    return base != nullptr ? base->getState() : nullptr;
}

bool isPlugin(juce::AudioProcessor& processor)
{
    auto* base = dynamic_cast<ProcessorBase*>(&processor);
    return base != nullptr && base->isPluginInstance();
}
} // namespace

Editor::Editor(juce::AudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor(processorToEdit),
      processor(processorToEdit),
      state(stateOf(processorToEdit)),
      inHost(isPlugin(processorToEdit))
{
    addComponentListener(this);

    if (state != nullptr)
    {
        auto* screen = state->screen.get();
        if (screen != nullptr && screen->hasSizeLimits())
            applySizeLimits(*screen);

        auto manager = std::make_unique<Undo::Manager>(*state);
        // Hosts mark the project as modified, and a plug-in instance's state cache refreshes.
        undoListener.callback = [this]
        { processor.updateHostDisplay(juce::AudioProcessor::ChangeDetails {}.withNonParameterStateChanged(true)); };
        manager->broadcaster.add(undoListener);
        undo = std::move(manager);

        if (screen != nullptr)
            initScreen(*screen);
    }
    else
    {
        undo = std::make_unique<Undo::Interface>();
    }

    debugWindow = std::make_unique<GenericDebugWindow>();
    if (DevFlags::isSet(DevFlags::genericEditorFile))
    {
        // Closing it does nothing: it lives exactly as long as this editor.
        debugWindow->window = std::make_unique<GenericWindow>(processor.getName(), juce::Colour(0xffffffff),
                                                              juce::DocumentWindow::allButtons, processor, true);
        debugWindow->window->setVisible(true);
    }
}

Editor::~Editor()
{
    removeComponentListener(this);
    setLookAndFeel(nullptr);
    debugWindow.reset();
    cornerLookAndFeel.reset();
    undo.reset();
    sizeListener.reset();
}

void Editor::initScreen(Presets::Screen& screen)
{
    setResizable(screen.isResizable(), screen.isResizable());

    sizeListener = std::make_unique<Events::ValueListenerDetails::Listener<Dimensions<int>>>(
        screen.dimensions, [this] { restoreSize(); }, true);

    if (! screen.drawsResizeCorner())
    {
        cornerLookAndFeel = std::make_unique<CornerLnF>();
        setLookAndFeel(cornerLookAndFeel.get());
    }
}

void Editor::applySizeLimits(Presets::Screen& screen)
{
    if (screen.hasFixedAspectRatio())
    {
        const auto size = screen.getDefaultSize();
        constrainer.setFixedAspectRatio(size.height > 0 ? juce::jmax(0.0, size.width / (double) size.height) : 0.0);
    }

    const auto maximum = screen.getMaximumSize();
    if (maximum.width > 0 && maximum.height > 0)
        constrainer.setMaximumSize(juce::jmax(maximum.width, constrainer.getMinimumWidth()),
                                   juce::jmax(maximum.height, constrainer.getMinimumHeight()));

    // setMinimumSize raises a maximum that lies below the new minimum.
    const auto minimum = screen.getMinimumSize();
    constrainer.setMinimumSize(minimum.width, minimum.height);

    setConstrainer(&constrainer);
}

void Editor::restoreSize()
{
    if (state == nullptr || state->screen == nullptr)
        return;

    auto& screen = *state->screen;
    if (screen.dimensions.width < 1 || screen.dimensions.height < 1)
        screen.dimensions = screen.getDefaultSize();

    // Within the limits before the host sees it: a stored size may come from a damaged or crafted
    // state (a width of 100000). The size kept is the one the editor takes.
    auto bounds = getBounds().withSize(screen.dimensions.width, screen.dimensions.height);
    constrainer.checkBounds(bounds, getBounds(), {}, false, false, false, false);
    screen.dimensions = { bounds.getWidth(), bounds.getHeight() };

    setSize(bounds.getWidth(), bounds.getHeight());
}

void Editor::paint(juce::Graphics& g)
{
    if (state != nullptr && state->screen != nullptr)
    {
        auto& screen = *state->screen;
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        if (std::abs(scale - screen.scale) >= 1.1920929e-7f)
        {
            screen.scale = scale;
            screen.broadcaster();
        }
    }

    g.fillAll(juce::Colour(0xff000000));
}

void Editor::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (&component != this || ! wasResized)
        return;

    // Re-applied as a whole: no edge counts as dragged, so the aspect ratio decides which side
    // gives way. A correction lands here again and then passes unchanged.
    constrainer.setBoundsForComponent(this, getBounds(), false, false, false, false);

    if (state != nullptr && state->screen != nullptr)
        state->screen->dimensions = { getWidth(), getHeight() };
}

void Editor::componentVisibilityChanged(juce::Component& component)
{
    if (&component == this)
        restoreSize();
}

bool Editor::keyPressed(const juce::KeyPress&)
{
    if (! inHost || dynamic_cast<juce::TextInputTarget*>(juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return false;
    return HostKeys::passOn(*this);
}

void Editor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();
    // The wrappers put the editor into the host's window after making it: watched from then on.
    if (inHost && getPeer() != nullptr)
        HostKeys::watch();
}

Undo::Interface& Editor::getInterface()
{
    return *undo;
}

juce::DocumentWindow* Editor::getDebugWindow() const
{
    return debugWindow != nullptr ? debugWindow->window.get() : nullptr;
}
} // namespace Kesh::Audio::Plugin
