/*
 * Feeds key and focus events into the states of a key map. A press evaluates only the entry it
 * matches, while key state and focus changes evaluate them all.
 */
#include "gui/keyboard/Handler.h"

namespace Kesh::GUI::Keyboard
{
Handler::Handler(juce::Component& componentToUse, Map& mapToUse) : component(&componentToUse), map(mapToUse)
{
    componentToUse.addKeyListener(this);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

Handler::~Handler()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    if (component != nullptr)
        component->removeKeyListener(this);
}

bool Handler::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    auto* entry = map.find(key);
    if (entry == nullptr)
        return false;
    // An entry without a state still consumes the press.
    if (entry->state != nullptr)
        entry->state->evaluate();
    return true;
}

bool Handler::keyStateChanged(bool, juce::Component*)
{
    return evaluateAll();
}

void Handler::globalFocusChanged(juce::Component*)
{
    evaluateAll();
}

bool Handler::evaluateAll()
{
    auto changed = false;
    // evaluate stands left of the ||, so a change found earlier does not skip the entries after
    // it.
    for (auto& entry : map.entries)
        if (entry.state != nullptr)
            changed = entry.state->evaluate() || changed;
    return changed;
}
} // namespace Kesh::GUI::Keyboard
