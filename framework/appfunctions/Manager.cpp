/*
 * Hands out one command table; looking up a name inserts its entry, so registering and calling
 * share operator[].
 */
#include "framework/appfunctions/Manager.h"

#include "framework/singleton/Singleton.h"

namespace Kesh::AppFunctions
{
Manager& Manager::getInstance()
{
    return Singleton::getInstance<Manager>([] { return std::unique_ptr<Manager>(new Manager()); });
}

CallbackFunc& Manager::operator[](const juce::String& name)
{
    return functions[name];
}
} // namespace Kesh::AppFunctions
