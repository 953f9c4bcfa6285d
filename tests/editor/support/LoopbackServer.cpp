// The online tests' loopback HTTP server, built into this test program too (the editor's version
// check asks it).
#include "tests/online/support/LoopbackServer.cpp"
