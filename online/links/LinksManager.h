#pragma once

#include "online/links/Manager.h"

namespace Kesh::GUI::Plugins::VelorinArp
{
// The product's links: installer and manual, both in the product's folder on the download server.
class LinksManager : public Links::Manager
{
public:
    // Any thread. The process-wide instance, created on first use and deleted at shutdown; every
    // editor of a plug-in process shares it.
    static LinksManager* get();

    juce::String getDownloadURL() const override;
    juce::String getManualURL() const override;
};
} // namespace Kesh::GUI::Plugins::VelorinArp
