// The online tests' loopback HTTP server, built into this test program too (the "Check For
// Updates" entry of the preset menu asks it).
#include "tests/online/support/LoopbackServer.cpp"
