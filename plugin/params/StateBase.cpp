/*
 * Adds the editor size and the parameter list to a preset's reflected document. The size travels
 * in instance mode only, so loading a preset file leaves the editor as it is, while the parameters
 * travel in every mode.
 */
#include "plugin/params/StateBase.h"

#include "framework/reflection/Reflector.h"

namespace Kesh::Audio::Plugin
{
StateBase::StateBase() : screen(std::make_unique<Presets::Screen>()), bypass("Bypass", "Bypass", false)
{
}

void StateBase::reflectBase(ReflectorBase& reflector)
{
    if (reflector.mode == ReflectorBase::instanceMode)
    {
        // The pointer is public and may be empty: a load then makes a screen to receive the stored
        // size, while a save skips the "Screen" child.
        if (reflector.isLoading() && screen == nullptr)
            screen = std::make_unique<Presets::Screen>();

        if (screen != nullptr)
        {
            if (auto* screenChild = reflector.getChild("Screen"))
            {
                if (auto* dimensions = Reflector::asReflector(screenChild->getChild("Dimensions")))
                {
                    Reflector::addValue(*dimensions, "width", screen->dimensions.width);
                    Reflector::addValue(*dimensions, "height", screen->dimensions.height);
                }
            }
        }
    }

    // State overrides this to return its own member, which is how a derived state's parameters get
    // in here.
    auto* list = getStateParams();
    if (list == nullptr)
        return;
    if (auto* paramsChild = reflector.getChild("Params"))
        list->reflect(*paramsChild);
}

ParamList* StateBase::getStateParams()
{
    return nullptr;
}

std::vector<Presets::Base*> StateBase::getInnerPresets()
{
    return {};
}
} // namespace Kesh::Audio::Plugin
