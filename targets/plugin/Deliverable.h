#pragma once

// What both deliverables instantiate: the product processor inside the shell that builds the
// product editor. The plug-in's entry point and the standalone program's both take it from here.

#include "editor/Editor.h"
#include "engine/product/processor/Processor.h"
#include "plugin/processor/WithEditor.h"

namespace Kesh::Targets
{
using Deliverable = Audio::Plugin::WithEditor<Audio::Plugins::VelorinArp::Processor, GUI::Plugins::VelorinArp::Editor>;
} // namespace Kesh::Targets
