#pragma once

#include "engine/sequencer/NoteEvents.h"
#include "engine/sequencer/modifiers/Cloneable.h"
#include "framework/events/Broadcaster.h"
#include "framework/reflection/Reflector.h"

#include <juce_core/juce_core.h>

#include <string>

namespace Kesh::Sequencer::Modifiers
{
// A node of the pattern model. Every node turns its content into one flat note list (`process`),
// copies itself (`clone`) and saves or loads its own fields (`reflect`; its "name" is written by
// its parent). Nodes belong to the message thread; only compiled lists reach the audio thread.
//
// A copy gets a fresh broadcaster (listeners stay with the source) and the same name.
class Base : public Events::HasBroadcaster, public CloneableInterface<Base>
{
public:
    Base() = default;
    Base(const Base& other) : Events::HasBroadcaster(other), CloneableInterface<Base>(other), name(other.name) {}
    Base& operator=(const Base& other)
    {
        name = other.name;
        return *this;
    }
    ~Base() override = default;

    // Fills or extends `out`; never clears it. Callers wanting a fresh result pass an empty list.
    virtual void process(NoteEvents& out) = 0;
    virtual void reflect(Reflector& reflector) {}

    juce::String name;
};

// Reflects `node` as the child `key` of `parent`: its "name", then its own keys. Returns whether
// the child was there (saving always creates it).
bool reflectNamed(Reflector& parent, const std::string& key, Base& node);
} // namespace Kesh::Sequencer::Modifiers
