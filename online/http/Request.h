#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <utility>
#include <vector>

// The framework's small HTTP client over JUCE's web streams. A request cannot be cancelled by its
// caller, so callbacks must only refer to objects that live until shutdown; requests still running
// when JUCE shuts down are cut off, so no pool thread keeps shutdown waiting on the network.
namespace Kesh::HTTP
{
class RequestURL
{
public:
    explicit RequestURL(const juce::String& address) : url(address) {}
    virtual ~RequestURL() = default;

    RequestURL(const RequestURL&) = default;
    RequestURL& operator=(const RequestURL&) = default;

    // Callers add URL parameters here (url = url.withParameter(...)).
    juce::URL url;
    // Extra request headers {name, value}, sent in this order.
    std::vector<std::pair<juce::String, juce::String>> headers;
    // Connection time-out; also how long a stalled transfer may go on before it is dropped.
    int timeout = 60000;
    juce::String method = "GET";
    int parameterHandling = (int) juce::URL::ParameterHandling::inAddress;
    // A reply body longer than this is refused: no server may make the program read without bound.
    size_t maxBodySize = 1 << 20;
};

struct URLResponse
{
    juce::StringPairArray headers { true };
    int statusCode = 0;
    juce::MemoryBlock body;
    // "OK" once a whole body arrived; "Could not connect" when no stream was obtained; "Error" when
    // the transfer broke off or the body was too long (the body is then empty).
    juce::String result = "Error";
    // Empty after "OK", else why it failed: "Could not connect", "Reply too large", "Transfer failed".
    juce::String error;

    // A 2xx status: the server answered with the resource asked for, not an error page.
    bool isSuccessStatus() const { return statusCode >= 200 && statusCode < 300; }
};

// The extra-header text: "name: value\n" for each header in order (empty without headers).
juce::String joinHeaders(const RequestURL& request);

// Blocking; any thread but the audio and message threads (it waits on the network for up to the
// time-out). Fills `response` as documented there.
void performRequest(const RequestURL& request, URLResponse& response);

// Any thread but the audio thread (it allocates). Runs the request on the process-wide pool and
// returns at once; the callback runs later on the message thread with the response, whether the
// request succeeded or not (not at all when the process shuts down first).
void asyncRequest(const RequestURL& request, const std::function<void(const URLResponse&)>& callback);

// As above, but the callback runs only for a whole body ("OK") with a 2xx status,
// given the body parsed as JSON: a body that is not JSON arrives as the discarded value.
void asyncRequest(const RequestURL& request, const std::function<void(const nlohmann::json&)>& callback);

namespace Detail
{
// Cuts off every request now running (they end as "Could not connect" or "Error"); the shutdown
// step, exposed for tests. Any thread.
void cancelRunningRequests();
} // namespace Detail
} // namespace Kesh::HTTP
