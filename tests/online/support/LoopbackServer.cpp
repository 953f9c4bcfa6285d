#include "tests/online/support/LoopbackServer.h"

#include "tests/support/MessageLoop.h"

#include <sys/socket.h>

#include <cerrno>

#include <memory>

namespace Kesh::Testing
{
namespace
{
// JUCE's socket write raises SIGPIPE when the client has gone, and an accepted socket may be
// non-blocking: this one waits while the client's buffer is full and stops when the client left.
bool sendAll(juce::StreamingSocket& connection, const char* data, size_t size)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    while (size > 0 && juce::Time::getMillisecondCounter() < giveUp)
    {
        const auto sent = ::send(connection.getRawSocketHandle(), data, std::min<size_t>(size, 4096), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        {
            connection.waitUntilReady(false, 20);
            continue;
        }
        if (sent <= 0)
            return false;
        data += sent;
        size -= (size_t) sent;
    }
    return size == 0;
}
} // namespace

LoopbackServer::LoopbackServer() : LoopbackServer(Reply()) {}

LoopbackServer::LoopbackServer(const Reply& reply) : juce::Thread("Loopback HTTP"), currentReply(reply)
{
    if (! listener.createListener(0, "127.0.0.1"))
        jassertfalse;
    startThread();
}

LoopbackServer::~LoopbackServer()
{
    signalThreadShouldExit();
    stopThread(5000);
    listener.close();
}

juce::String LoopbackServer::address() const
{
    return "http://127.0.0.1:" + juce::String(listener.getBoundPort());
}

void LoopbackServer::setReply(const Reply& reply)
{
    const std::lock_guard<std::mutex> guard(lock);
    currentReply = reply;
}

juce::StringArray LoopbackServer::requests() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return received;
}

bool LoopbackServer::waitForServed(int count, int timeoutMs) const
{
    return pumpUntil([&] { return served() >= count; }, timeoutMs);
}

juce::String LoopbackServer::closedAddress()
{
    juce::StreamingSocket probe;
    probe.createListener(0, "127.0.0.1");
    const auto port = probe.getBoundPort();
    probe.close();
    return "http://127.0.0.1:" + juce::String(port);
}

void LoopbackServer::run()
{
    // Polls so that the destructor never waits on a blocking accept.
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady(true, 20) != 1)
            continue;
        {
            std::unique_ptr<juce::StreamingSocket> connection(listener.waitForNextConnection());
            if (connection != nullptr)
                serve(*connection);
        }
        ++servedCount;
    }
}

void LoopbackServer::serve(juce::StreamingSocket& connection)
{
    juce::MemoryOutputStream head;
    const auto giveUp = juce::Time::getMillisecondCounter() + 3000;
    while (! threadShouldExit() && juce::Time::getMillisecondCounter() < giveUp
           && ! head.toString().contains("\r\n\r\n"))
    {
        if (connection.waitUntilReady(true, 20) != 1)
            continue;
        char buffer[1024];
        const auto read = connection.read(buffer, (int) sizeof(buffer), false);
        if (read <= 0)
            break;
        head.write(buffer, (size_t) read);
    }

    Reply reply;
    {
        const std::lock_guard<std::mutex> guard(lock);
        received.add(head.toString().upToFirstOccurrenceOf("\r\n\r\n", false, false));
        reply = currentReply;
    }

    if (reply.stall)
    {
        while (! threadShouldExit() && connection.isConnected())
        {
            // Waits for the client to go away (readable with nothing to read) or for the end.
            if (connection.waitUntilReady(true, 20) == 1)
            {
                char byte;
                if (connection.read(&byte, 1, false) <= 0)
                    break;
            }
        }
        return;
    }

    const auto body = reply.body.toStdString();
    juce::String text;
    text << "HTTP/1.1 " << reply.status << " Test\r\n"
         << "Content-Type: application/json\r\n";
    if (reply.sendLength)
        text << "Content-Length: " << (reply.claimedLength >= 0 ? reply.claimedLength : (int) body.size()) << "\r\n";
    text << "Connection: close\r\n\r\n";

    const auto headText = text.toStdString();
    if (sendAll(connection, headText.data(), headText.size()))
        sendAll(connection, body.data(), body.size());

    // Closes as a real server does: whatever the client sent beyond the head (curl may add an
    // empty line) is read first, or the close would reset the connection before the client has
    // read the reply.
    ::shutdown(connection.getRawSocketHandle(), SHUT_WR);
    const auto drainUntil = juce::Time::getMillisecondCounter() + 1000;
    while (! threadShouldExit() && juce::Time::getMillisecondCounter() < drainUntil)
    {
        if (connection.waitUntilReady(true, 20) != 1)
            continue;
        char buffer[1024];
        if (connection.read(buffer, (int) sizeof(buffer), false) <= 0)
            break;
    }
}
} // namespace Kesh::Testing
