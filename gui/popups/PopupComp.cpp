#include "gui/popups/PopupComp.h"

#include "framework/threads/Threads.h"
#include "gui/popups/PopupContainer.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI
{
namespace
{
// The attach is retried this often while no container is found.
constexpr int attachesPerSecond = 30;
} // namespace

PopupComp::PopupComp(juce::Component& ownerToUse) : owner(ownerToUse)
{
}

PopupComp::~PopupComp() = default;

void PopupComp::compChanged()
{
    ++attachRound;
    auto* content = getContent();
    if (content != nullptr)
        addAndMakeVisible(*content);
    resized();

    if (content == nullptr)
    {
        // Without this an attach still pending would later put the empty popup and a backdrop
        // over the container, swallowing the next click there.
        retireAttachTimer();
        onClose();
        backdrop.reset();
        owner.resized();
        return;
    }

    retireAttachTimer();
    // The first attempt runs inside the constructor, before the timer is stored.
    attachTimer = std::make_unique<Events::TimerCallback>(attachesPerSecond, [this] { addComp(); }, true);
}

void PopupComp::addComp()
{
    auto* found = PopupContainer::find(this);
    container = dynamic_cast<PopupContainer*>(found);
    if (found == nullptr)
        return;

    // Not stopped here: on the first attempt the new timer is not stored yet.
    Threads::callAsync([safe = juce::Component::SafePointer<PopupComp>(this), round = attachRound] {
        if (safe != nullptr && safe->attachRound == round)
            safe->retireAttachTimer();
    });

    backdrop = std::make_unique<DummyClickComp>([this] {
        if (canClose())
            setContent(nullptr);
    });
    backdrop->colour = backdropColour;
    backdrop->repaint();

    found->addAndMakeVisible(*backdrop);
    found->addAndMakeVisible(*this);
    toFront(true);

    owner.resized();
    resized();
}

void PopupComp::retireAttachTimer()
{
    if (attachTimer == nullptr)
        return;

    attachTimer->stopTimer();
    Threads::callAsync([retired = std::shared_ptr<Events::TimerCallback>(std::move(attachTimer))] {});
}

void PopupComp::resized()
{
    if (auto* content = getContent())
        Utils::setRelativeBounds(*content, { 0.0f, 0.0f, 1.0f, 1.0f });
    if (backdrop != nullptr)
        Utils::setRelativeBounds(*backdrop, { 0.0f, 0.0f, 1.0f, 1.0f });
}
} // namespace Kesh::GUI
