#include "online/http/Request.h"

#include "framework/json/JsonFiles.h"
#include "framework/singleton/Singleton.h"
#include "framework/threads/Threads.h"

#include <algorithm>
#include <string>

namespace Kesh::HTTP
{
namespace
{
// JUCE's default for URL streams.
constexpr int redirectsToFollow = 5;

// The streams of the requests now running, so that shutdown can cut them off: a request waits on
// the network for up to its time-out, and the pool's destructor would wait for it (and then kill
// the thread). A static object, not a heap one left to the process: in a plug-in that the host
// unloads, a heap object would outlive its module. The pool's threads are gone by then, since the
// pool is deleted at JUCE's shutdown, before static destruction or the module's unloading.
struct RunningStreams
{
    static RunningStreams& get()
    {
        static RunningStreams instance;
        return instance;
    }

    // False (and nothing registered) while JUCE is shutting down.
    bool add(juce::WebInputStream& stream)
    {
        const juce::ScopedLock sl(lock);
        if (closing)
            return false;
        streams.push_back(&stream);
        return true;
    }

    void remove(juce::WebInputStream& stream)
    {
        const juce::ScopedLock sl(lock);
        streams.erase(std::remove(streams.begin(), streams.end(), &stream), streams.end());
    }

    // A stream stays registered, hence alive, while it is cancelled: removal takes the same lock.
    void cancelAll()
    {
        const juce::ScopedLock sl(lock);
        for (auto* stream : streams)
            stream->cancel();
    }

    juce::CriticalSection lock;
    std::vector<juce::WebInputStream*> streams;
    bool closing = false;
};

// Lives from the first asynchronous request of a JUCE session until its shutdown. It is created
// after the thread pool, so the shutdown deleter (newest first) destroys it before the pool, and
// the pool then finds its running requests already cut off.
struct ShutdownCanceller
{
    ShutdownCanceller()
    {
        auto& running = RunningStreams::get();
        const juce::ScopedLock sl(running.lock);
        running.closing = false;
    }

    ~ShutdownCanceller()
    {
        auto& running = RunningStreams::get();
        {
            const juce::ScopedLock sl(running.lock);
            running.closing = true;
        }
        running.cancelAll();
    }
};

void fail(URLResponse& response, const juce::String& reason, const juce::String& result)
{
    response.body.reset();
    response.result = result;
    response.error = reason;
}

// Reads to the end, refusing more than `limit` bytes. False when the body was too long.
bool readBody(juce::WebInputStream& stream, size_t limit, juce::MemoryBlock& body)
{
    char buffer[8192];
    for (;;)
    {
        const auto read = stream.read(buffer, (int) sizeof(buffer));
        if (read <= 0)
            return true;
        if (body.getSize() + (size_t) read > limit)
            return false;
        body.append(buffer, (size_t) read);
    }
}
} // namespace

juce::String joinHeaders(const RequestURL& request)
{
    juce::String text;
    for (const auto& [name, value] : request.headers)
        text << name << ": " << value << "\n";
    return text;
}

void performRequest(const RequestURL& request, URLResponse& response)
{
    // The stream is built here rather than by juce::URL::createInputStream so that it can be
    // cancelled from another thread; the options are those createInputStream would apply. A
    // "file:" address is not read from disk here: this client only speaks to servers.
    const auto usePost = request.parameterHandling == (int) juce::URL::ParameterHandling::inPostData;
    juce::WebInputStream stream(request.url, usePost);

    const auto extraHeaders = joinHeaders(request);
    if (extraHeaders.isNotEmpty())
        stream.withExtraHeaders(extraHeaders);
    if (request.timeout != 0)
        stream.withConnectionTimeout(request.timeout);
    if (request.method.isNotEmpty())
        stream.withCustomRequestCommand(request.method);
    stream.withNumRedirectsToFollow(redirectsToFollow);

    auto& running = RunningStreams::get();
    if (! running.add(stream))
    {
        fail(response, "Could not connect", "Could not connect");
        return;
    }

    const auto connected = stream.connect(nullptr);
    response.statusCode = stream.getStatusCode();
    response.headers = stream.getResponseHeaders();

    if (! connected || stream.isError())
        fail(response, "Could not connect", "Could not connect");
    else if (! readBody(stream, request.maxBodySize, response.body))
        fail(response, "Reply too large", "Error");
    else if (stream.isError()) // broken off or cancelled part-way: a partial body is no reply
        fail(response, "Transfer failed", "Error");
    else
    {
        response.result = "OK";
        response.error = {};
    }

    running.remove(stream);
}

void asyncRequest(const RequestURL& request, const std::function<void(const URLResponse&)>& callback)
{
    // Order matters for shutdown: the pool must exist before the canceller (see ShutdownCanceller).
    Threads::getThreadPool();
    Singleton::getInstance<ShutdownCanceller>();

    Threads::callOnThreadPool([request, callback]
    {
        URLResponse response;
        performRequest(request, response);
        Threads::callAsync([response, callback] { callback(response); });
    });
}

void asyncRequest(const RequestURL& request, const std::function<void(const nlohmann::json&)>& callback)
{
    asyncRequest(request, std::function<void(const URLResponse&)>([callback](const URLResponse& response)
    {
        if (response.result != "OK" || ! response.isSuccessStatus())
            return;

        const auto* data = static_cast<const char*>(response.body.getData());
        const auto size = response.body.getSize();
        const std::string text(data, data == nullptr ? 0 : (size_t) (std::find(data, data + size, '\0') - data));
        callback(Json::parse(text));
    }));
}

void Detail::cancelRunningRequests()
{
    RunningStreams::get().cancelAll();
}
} // namespace Kesh::HTTP
