#include "engine/product/ui/KeyboardState.h"

namespace Kesh::Audio::Plugins::VelorinArp
{
namespace
{
KeyboardState makeJuceState()
{
    return { [](int keyCode) { return juce::KeyPress::isKeyCurrentlyDown(keyCode); },
             [] { return juce::ModifierKeys::currentModifiers; } };
}
} // namespace

KeyboardState& KeyboardState::get()
{
    static KeyboardState state = makeJuceState();
    return state;
}

void KeyboardState::reset()
{
    get() = makeJuceState();
}
} // namespace Kesh::Audio::Plugins::VelorinArp
