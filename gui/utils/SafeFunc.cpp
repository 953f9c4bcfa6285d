/*
 * Guards a copy of the callback with a weak pointer tested at each run.
 */
#include "gui/utils/SafeFunc.h"

namespace Kesh::GUI::Callbacks
{
CallbackFunc getSafeFunc(Kesh::Ref<juce::Component> component, const CallbackFunc& f)
{
    return [safe = juce::Component::SafePointer<juce::Component>(component.get()), f] {
        if (safe != nullptr)
            f();
    };
}
} // namespace Kesh::GUI::Callbacks
