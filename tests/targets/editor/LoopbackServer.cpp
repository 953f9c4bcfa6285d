// The online tests' loopback HTTP server: its closed address is where the editor's version check
// asks here.
#include "tests/online/support/LoopbackServer.cpp"
