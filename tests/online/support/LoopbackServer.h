#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace Kesh::Testing
{
// A minimal HTTP server on 127.0.0.1 and a port the system picks, serving one connection at a time
// on its own thread with a reply the test sets. It records the head of every request it read.
class LoopbackServer : private juce::Thread
{
public:
    struct Reply
    {
        int status = 200;
        juce::String body;
        bool sendLength = true; // without it the end of the connection ends the body
        bool stall = false;     // read the request, then never answer
        int claimedLength = -1; // a Content-Length other than the body's own, when not negative
    };

    LoopbackServer();
    explicit LoopbackServer(const Reply& reply);
    ~LoopbackServer() override;

    // "http://127.0.0.1:<port>"
    juce::String address() const;
    void setReply(const Reply& reply);

    // Requests whose reply was sent (or that stalled) and whose connection was then closed.
    int served() const { return servedCount.load(); }
    // The request heads received so far, in order (request line and header lines).
    juce::StringArray requests() const;
    // Waits (pumping the message loop) until `count` requests were served.
    bool waitForServed(int count, int timeoutMs = 5000) const;

    // A loopback address on which nothing listens.
    static juce::String closedAddress();

private:
    void run() override;
    void serve(juce::StreamingSocket& connection);

    juce::StreamingSocket listener;
    mutable std::mutex lock;
    Reply currentReply;
    juce::StringArray received;
    std::atomic<int> servedCount {0};
};
} // namespace Kesh::Testing
