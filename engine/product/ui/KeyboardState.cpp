/*
 * Answers whether a key is held and keeps the table of keys the editor reacts to. Key states read
 * the keyboard through two replaceable functions, so a substituted pair takes effect at the next
 * evaluate. A key's state is created on first demand and then reused.
 */
#include "engine/product/ui/KeyboardState.h"

#include <cctype>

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

namespace Kesh::GUI::Keyboard
{
namespace
{
// std::tolower is only defined for unsigned char values and EOF, so key codes outside 0..255 must
// match exactly. 122 ('z') and 90 ('Z') count as the same letter.
bool sameLetter(int a, int b)
{
    return a == b || (a <= 255 && b <= 255 && a >= 0 && b >= 0 && std::tolower(a) == std::tolower(b));
}
} // namespace

KeyState::KeyState(const juce::KeyPress& key)
    : keyCode(key.getKeyCode()), modifiers(key.getModifiers().getRawFlags()), textCharacter(key.getTextCharacter())
{
}

bool KeyState::evaluate()
{
    const auto& keyboard = Audio::Plugins::VelorinArp::KeyboardState::get();
    const auto current = keyboard.getModifiers().getRawFlags();
    // The XOR leaves the modifier bits that differ and the mask drops those that don't matter,
    // such as mouse buttons. A key registered with shift therefore reads as up once shift is
    // released.
    const auto down = keyboard.isKeyDown(keyCode) && ((modifiers ^ current) & exactModifiers) == 0;
    if (down == isDown)
        return false;

    isDown = down;
    broadcaster.call();
    return true;
}

bool Map::matches(const juce::KeyPress& press, const juce::KeyPress& entry)
{
    if (press.getModifiers().getRawFlags() != entry.getModifiers().getRawFlags())
        return false;
    if (press.getTextCharacter() != 0 && entry.getTextCharacter() != 0
        && press.getTextCharacter() != entry.getTextCharacter())
        return false;
    return sameLetter(press.getKeyCode(), entry.getKeyCode());
}

Map::Entry* Map::find(const juce::KeyPress& press)
{
    for (auto& entry : entries)
        if (matches(press, entry.key))
            return &entry;
    return nullptr;
}

KeyState& Map::getState(const juce::KeyPress& press)
{
    auto* entry = find(press);
    // A deque keeps references to its elements valid when it grows at the end, so entries handed
    // out earlier survive this.
    if (entry == nullptr)
        entry = &entries.emplace_back(Entry { press, nullptr });
    if (entry->state == nullptr)
        entry->state = std::make_unique<KeyState>(press);
    return *entry->state;
}

void Map::addKey(char character)
{
    const auto code = (int) (unsigned char) character;
    for (auto& entry : entries)
        if (entry.key.getModifiers().getRawFlags() == 0 && sameLetter(entry.key.getKeyCode(), code))
        {
            if (entry.state == nullptr)
                entry.state = std::make_unique<KeyState>(entry.key);
            return;
        }

    // Text character 0 makes matches skip the text comparison, so presses match on code and
    // modifiers alone.
    auto& entry = entries.emplace_back(Entry { juce::KeyPress(code, juce::ModifierKeys(), 0), nullptr });
    entry.state = std::make_unique<KeyState>(entry.key);
}
} // namespace Kesh::GUI::Keyboard
