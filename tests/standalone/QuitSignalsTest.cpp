#include "standalone/app/QuitSignals.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// Each signal only raises the flag (the process lives on); the message-thread timer takes it.
TEST(QuitSignals, TerminateInterruptAndHangUpBecomeAQuitRequest)
{
    Kesh::Standalone::QuitSignals signals;
    for (const auto sig : { SIGTERM, SIGINT, SIGHUP })
    {
        std::raise(sig);
        EXPECT_TRUE(Kesh::Standalone::QuitSignals::isPending()) << sig;
        EXPECT_TRUE(Kesh::Testing::pumpUntil([] { return ! Kesh::Standalone::QuitSignals::isPending(); }, 1000)) << sig;
    }
}
} // namespace
