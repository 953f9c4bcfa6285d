/*
 * Shows a value bubble in a popup added to the control, driven by the control's mouse events. A
 * press runs showValueLabel, which asks the nearest holder for a bubble and places it; the release
 * empties the popup. The popup's content serves as the state: getValueText and isTyping read it
 * afresh on each call. While typing is under way the release leaves the bubble alone, and the
 * editor's close callback removes it instead.
 */
#include "gui/tooltips/Label.h"

#include "framework/threads/Threads.h"
#include "gui/gestures/LongPress.h"
#include "gui/menus/PopupMenuClick.h"
#include "gui/tooltips/Holder.h"
#include "gui/tooltips/ValueLabel.h"
#include "gui/utils/Geometry.h"
#include "plugin/editor/Utils.h"

namespace Kesh::GUI::ToolTips
{
namespace
{
// The holder and its component: the nearest one above the control, starting at its parent.
std::pair<Holder*, juce::Component*> findHolder(juce::Component& control)
{
    for (auto* c = control.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* holder = dynamic_cast<Holder*>(c))
            return { holder, c };
    return { nullptr, nullptr };
}
} // namespace

Label::Label(juce::Component& controlToServe, const Parameters::Connector& connectorToUse)
    : control(controlToServe), connector(connectorToUse), popup(controlToServe)
{
    // A bubble that only catches clicks: nothing behind it dims.
    popup.backdropColour = juce::Colour(0x00000000);
    // True also brings in events from the control's children, such as a slider inside it.
    control.addMouseListener(this, true);
    control.addAndMakeVisible(popup);
}

Label::~Label()
{
    control.removeMouseListener(this);
}

bool Label::isTouch(const juce::MouseEvent& e) const
{
    // Asked of the long-press manager, the one place that tells touch input from a mouse.
    return LongPress::Manager::find(control).input.isTouch(e);
}

Labels::ParamValue* Label::getValueText() const
{
    // The cast gives null both for an empty popup and for a bubble that isn't a ValueLabel, so
    // callers have one case to test.
    auto* bubble = dynamic_cast<ValueLabel*>(popup.getContent());
    return bubble != nullptr ? &bubble->valueText : nullptr;
}

bool Label::isTyping() const
{
    auto* text = getValueText();
    return text != nullptr && text->isEditing();
}

void Label::mouseDown(const juce::MouseEvent& e)
{
    if (isTouch(e))
    {
        showValueLabel();
        // Weak, because the long press may fire after the label is deleted.
        LongPress::Manager::find(control).mouseDown(e, [weak = juce::WeakReference<Label>(this)] {
            if (weak != nullptr)
                weak->showTextEditor();
        });
        return;
    }

    if (! isPopupMenuClick(e))
        showValueLabel();
}

void Label::mouseDrag(const juce::MouseEvent& e)
{
    LongPress::Manager::find(control).mouseDrag(e);
}

void Label::mouseUp(const juce::MouseEvent& e)
{
    LongPress::Manager::find(control).mouseUp(e);
    if (popup.getContent() != nullptr && ! isTyping())
        popup.setContent(nullptr);
}

void Label::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (isTouch(e))
    {
        // This reset happens outside a drag, so it puts a gesture of its own around the change.
        connector.beginGesture();
        connector.setValueNotifyingHost(connector.getDefaultValue());
        connector.endGesture();
        return;
    }

    if (! isPopupMenuClick(e))
        showTextEditor();
}

void Label::showValueLabel()
{
    const auto [holder, holderComponent] = findHolder(control);
    if (holder == nullptr)
        return;

    auto* bubble = holder->createToolTip(connector);
    // The popup already owns a bubble that comes back unchanged; a second unique_ptr to it would
    // delete it twice.
    if (bubble != popup.getContent())
        popup.setContent(std::unique_ptr<juce::Component>(bubble));

    if (placedByParent)
    {
        if (auto* parent = control.getParentComponent())
            parent->resized();
        return;
    }

    const auto controlArea = Utils::getAreaRelativeTo(control, holderComponent);
    const auto top = holderComponent->getLocalPoint(&control, juce::Point<float>()).y / (float) holderComponent->getHeight();
    const auto place = area.getWidth() > 0.0f && area.getHeight() > 0.0f ? area : holder->getToolTipArea();
    // With a control at x 0.40, 0.10 wide and its top at 0.50, the holder's default area gives x =
    // 0.40 + 0.04 / 2 = 0.42 and y = 0.50 - 0.08 = 0.42.
    Utils::setRelativeBounds(popup, { controlArea.getX() + (controlArea.getWidth() - place.getWidth()) / 2.0f + place.getX(),
                                      top + place.getY(), place.getWidth(), place.getHeight() });
}

void Label::showTextEditor()
{
    // A double-click arrives after the second release, which has already taken the bubble away, so
    // it is shown again here.
    if (popup.getContent() == nullptr || isTyping())
        showValueLabel();

    auto* text = getValueText();
    if (text == nullptr)
        return;

    // Posted, so that the typing field finishes its own work before the bubble holding it goes;
    // by then the label or the bubble may be gone, or another bubble shown.
    text->onEditorClosed = [weak = juce::WeakReference<Label>(this),
                            bubble = juce::Component::SafePointer<juce::Component>(popup.getContent())] {
        Threads::callAsync([weak, bubble] {
            if (weak != nullptr && bubble != nullptr && weak->popup.getContent() == bubble.getComponent())
                weak->popup.setContent(nullptr);
        });
    };
    text->showTextEditor();
}
} // namespace Kesh::GUI::ToolTips
