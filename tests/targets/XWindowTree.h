#pragma once

// The X windows under a window, read over a connection of their own (no JUCE here: Xlib's names
// clash with JUCE's).

#include <vector>

namespace Kesh::Testing::Hosting
{
// Position and size of the window and of every window under it, depth first; empty when there is
// no display or no such window.
std::vector<int> windowTreeGeometry(unsigned long window);
} // namespace Kesh::Testing::Hosting
