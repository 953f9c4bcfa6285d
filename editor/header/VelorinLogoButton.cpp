/*
 * Passes an empty callback and the same picture name twice, leaving the other image slots null.
 */
#include "editor/header/VelorinLogoButton.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
VelorinLogoButton::VelorinLogoButton()
    : CallbackButton({}, makeImageSet("VelorinLogo.png", "VelorinLogo.png", nullptr, nullptr, nullptr, nullptr))
{
}
} // namespace Kesh::GUI::Plugins::VelorinArp
