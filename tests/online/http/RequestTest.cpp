/*
 * Sends real HTTP requests to a server inside the test program and checks what the callbacks
 * receive. A request runs in the background and answers on the message thread, so a test has to
 * pump messages while it waits. Results are kept in shared pointers that the callbacks also hold,
 * so an answer that comes after a wait was given up still has somewhere to go. The raw form
 * reports every outcome, while the JSON form calls back only for some.
 */
#include "online/http/JsonString.h"
#include "online/http/Request.h"
#include "tests/online/support/LoopbackServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
using Kesh::HTTP::RequestURL;
using Kesh::HTTP::URLResponse;
using Kesh::Testing::LoopbackServer;
using Kesh::Testing::pumpUntil;

// Runs one request with the response callback and waits for its answer on the message thread.
struct RawResult
{
    // Still empty after runRaw() when no answer came within the wait.
    std::optional<URLResponse> response;
    bool onMessageThread = false;
};

// The time given here limits only the waiting and is separate from the request's own time-out. For
// a test of that time-out it has to be the longer of the two.
RawResult runRaw(const RequestURL& request, int timeoutMs = 5000)
{
    // Shared with the callback, which may run after this function has returned.
    auto result = std::make_shared<RawResult>();
    Kesh::HTTP::asyncRequest(request, std::function<void(const URLResponse&)>([result](const URLResponse& r)
    {
        result->response = r;
        result->onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    }));
    pumpUntil([&] { return result->response.has_value(); }, timeoutMs);
    return *result;
}

juce::String bodyText(const URLResponse& response)
{
    return response.body.toString();
}

// A failed connection must still be reported, and in the usual way: on the message thread, with
// status 0, an empty body and the same text as result and error.
TEST(HttpRequest, NoServerAnswersOnTheMessageThreadWithCouldNotConnect)
{
    const auto started = juce::Time::getMillisecondCounter();
    const auto result = runRaw(RequestURL(LoopbackServer::closedAddress() + "/x"));

    ASSERT_TRUE(result.response.has_value());
    EXPECT_TRUE(result.onMessageThread);
    EXPECT_EQ(result.response->result, "Could not connect");
    EXPECT_EQ(result.response->error, "Could not connect");
    EXPECT_EQ(result.response->statusCode, 0);
    EXPECT_EQ(result.response->body.getSize(), 0u);
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 3000u);
}

TEST(HttpRequest, SendsMethodAddressParametersAndHeadersInOrder)
{
    LoopbackServer server({ 200, "{\"a\":1}" });
    RequestURL request(server.address() + "/getVersion");
    // withParameter() returns a new URL and leaves the old one alone, hence the assignment.
    request.url = request.url.withParameter("product", "Velorin-arp");
    request.headers = { { "A", "1" }, { "B", "2" } };

    // One line for each header in the order given, with a line break after the last one too. No
    // headers give an empty text.
    EXPECT_EQ(Kesh::HTTP::joinHeaders(request), "A: 1\nB: 2\n");
    EXPECT_EQ(Kesh::HTTP::joinHeaders(RequestURL("http://127.0.0.1")), "");

    const auto result = runRaw(request);
    ASSERT_TRUE(result.response.has_value());
    EXPECT_EQ(result.response->result, "OK");
    EXPECT_EQ(result.response->error, "");
    EXPECT_EQ(result.response->statusCode, 200);
    EXPECT_EQ(bodyText(*result.response), "{\"a\":1}");
    // Keys ignore case. (JUCE's curl stream drops the first header line of a reply, so the test
    // looks at a later one.)
    EXPECT_EQ(result.response->headers["CONNECTION"], "close") << result.response->headers.getDescription();

    ASSERT_EQ(server.requests().size(), 1);
    juce::StringArray lines;
    // The server keeps the request as raw text, so the first line is the method, path and version.
    lines.addLines(server.requests()[0]);
    EXPECT_EQ(lines[0], "GET /getVersion?product=Velorin-arp HTTP/1.1");
    const auto a = lines.indexOf("A: 1");
    const auto b = lines.indexOf("B: 2");
    // indexOf() gives -1 for a missing line, so these two checks prove that both headers arrived
    // and in which order.
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
}

// The result text tells whether a reply arrived, not whether the server was content. A 404 is
// therefore "OK" with its body, and isSuccessStatus() has to be asked as well.
TEST(HttpRequest, AnErrorStatusStillDeliversTheBodyWithItsCode)
{
    LoopbackServer server({ 404, "missing" });
    const auto result = runRaw(RequestURL(server.address() + "/nothing"));
    ASSERT_TRUE(result.response.has_value());
    EXPECT_EQ(result.response->result, "OK");
    EXPECT_EQ(result.response->statusCode, 404);
    EXPECT_FALSE(result.response->isSuccessStatus());
    EXPECT_EQ(bodyText(*result.response), "missing");
}

// With a length the excess is announced before the body; without one it shows only as the bytes
// come in. Both ways have to end with the same error and no partial body.
TEST(HttpRequest, ABodyOverTheLimitIsRefusedWithOrWithoutALength)
{
    for (const bool sendLength : { true, false })
    {
        SCOPED_TRACE(sendLength ? "with Content-Length" : "ended by closing");
        LoopbackServer server({ 200, juce::String::repeatedString("x", 200000), sendLength });
        RequestURL request(server.address() + "/big");
        // Counted in bytes: 200000 are refused, and 1000 still pass below.
        request.maxBodySize = 1000;

        const auto result = runRaw(request);
        ASSERT_TRUE(result.response.has_value());
        EXPECT_EQ(result.response->result, "Error");
        EXPECT_EQ(result.response->error, "Reply too large");
        EXPECT_EQ(result.response->body.getSize(), 0u);

        // Exactly at the limit is still a reply.
        server.setReply({ 200, juce::String::repeatedString("x", 1000), sendLength });
        const auto atLimit = runRaw(request);
        ASSERT_TRUE(atLimit.response.has_value());
        EXPECT_EQ(atLimit.response->result, "OK");
        EXPECT_EQ(atLimit.response->body.getSize(), 1000u);
    }
}

TEST(HttpRequest, AReplyCutShortIsAFailureWithoutABody)
{
    // A short reply breaks off while connecting, a long one while its body is read.
    for (const int size : { 20, 200000 })
    {
        SCOPED_TRACE(size);
        // The last value promises twice what is sent, such as 40 bytes for 20, so the connection
        // ends before the announced length is reached.
        LoopbackServer server({ 200, juce::String::repeatedString("x", size), true, false, size * 2 });
        const auto result = runRaw(RequestURL(server.address() + "/short"));
        ASSERT_TRUE(result.response.has_value());
        EXPECT_NE(result.response->result, "OK");
        EXPECT_NE(result.response->error, "");
        // The part that did arrive is dropped, so a caller cannot mistake it for a whole reply.
        EXPECT_EQ(result.response->body.getSize(), 0u);
    }
}

TEST(HttpRequest, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut)
{
    // The fourth value makes the server take the request and never answer it.
    LoopbackServer server({ 200, "{}", true, true });
    RequestURL request(server.address() + "/stall");
    request.timeout = 1000;

    const auto started = juce::Time::getMillisecondCounter();
    // The wait of 8 s is longer than the 6 s allowed below, so a late time-out shows up as too
    // slow and not as a missing answer.
    const auto result = runRaw(request, 8000);
    ASSERT_TRUE(result.response.has_value());
    EXPECT_NE(result.response->result, "OK");
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 6000u);
}

TEST(HttpRequest, CancellingAtShutdownEndsAWaitingRequestPromptly)
{
    // With the full minute of time-out, only the cancel can end this request in time.
    LoopbackServer server({ 200, "{}", true, true });
    // The pointer is shared with the callback, and the optional inside tells whether it has run.
    auto result = std::make_shared<std::optional<URLResponse>>();
    Kesh::HTTP::asyncRequest(RequestURL(server.address() + "/stall"),
                             std::function<void(const URLResponse&)>([result](const URLResponse& r) { *result = r; }));
    // Waits until the server has the request. A cancel sent earlier could come before there was a
    // running request to end.
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));

    const auto started = juce::Time::getMillisecondCounter();
    Kesh::HTTP::Detail::cancelRunningRequests();
    ASSERT_TRUE(pumpUntil([&] { return result->has_value(); }, 5000));
    // A cancelled request still calls back, with a failure, so code that waits for the answer is
    // not left hanging.
    EXPECT_NE((*result)->result, "OK");
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 3000u);
}

TEST(HttpRequest, ShuttingDownDoesNotWaitForARequestInFlight)
{
    // What a plug-in host does when it closes the last instance: every singleton, the pool among
    // them, is deleted while a request still waits on a server that never answers.
    LoopbackServer server({ 200, "{}", true, true });
    // The callback uses nothing from the test, so it does not matter whether it still runs after
    // the shutdown.
    Kesh::HTTP::asyncRequest(RequestURL(server.address() + "/stall"),
                             std::function<void(const URLResponse&)>([](const URLResponse&) {}));
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));

    const auto started = juce::Time::getMillisecondCounter();
    // Deletes the shutdown singletons of the whole process, not only those of the requests. The
    // JSON test below sends requests again, so in the same run the pool has to be created anew on
    // demand.
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 3000u);
    EXPECT_TRUE(server.waitForServed(1, 1000)); // the connection was closed, not left hanging
}

// The JSON form: parsed bodies of 2xx replies only.
struct JsonCase
{
    const char* name;
    LoopbackServer::Reply reply;
    // Whether the callback runs at all. The two fields after it are looked at only when it does.
    bool called;
    // True for a body that arrived with a 2xx status but could not be parsed: the callback gets a
    // discarded value instead of an exception.
    bool discarded;
    const char* version; // getString(..., "version")
};

// Two kinds of failure are kept apart: a bad status or a body over the limit leaves the callback
// uncalled, while text that is not JSON does call it. The padded case exceeds the limit of 4096
// with its 5000 characters alone.
TEST(HttpJsonRequest, ParsesOnlyWholeSuccessfulReplies)
{
    const JsonCase cases[] = {
        { "empty object", { 200, "{}" }, true, false, "" },
        { "not JSON", { 200, "<html>oops</html>" }, true, true, "" },
        { "version text", { 201, "{\"version\":\"1.2.3\"}" }, true, false, "1.2.3" },
        { "error status", { 500, "{\"version\":\"1.2.3\"}" }, false, false, "" },
        { "redirect status without target", { 302, "{\"version\":\"1.2.3\"}" }, false, false, "" },
        { "too large", { 200, "{\"version\":\"1.2.3\",\"pad\":\"" + juce::String::repeatedString("x", 5000) + "\"}" }, false, false, "" },
    };

    LoopbackServer server;
    // The server lives through all the cases and counts its replies from the start, so each case
    // waits for one more than the last.
    int served = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.setReply(c.reply);
        RequestURL request(server.address() + "/json");
        request.maxBodySize = 4096;

        // An empty optional means that no call came, which a discarded value inside it does not.
        auto parsed = std::make_shared<std::optional<nlohmann::json>>();
        Kesh::HTTP::asyncRequest(request, std::function<void(const nlohmann::json&)>([parsed](const nlohmann::json& j) { *parsed = j; }));
        ASSERT_TRUE(server.waitForServed(++served));
        // An expected call ends the wait as soon as it comes. Absence cannot be waited for, so the
        // other cases give a wrong call 300 ms to show up.
        if (c.called)
            ASSERT_TRUE(pumpUntil([&] { return parsed->has_value(); }));
        else
            Kesh::Testing::pumpMessages(300);

        ASSERT_EQ(parsed->has_value(), c.called);
        if (! c.called)
            continue;
        EXPECT_EQ((*parsed)->is_discarded(), c.discarded);
        // Also asked of the discarded value, where it has to give the empty text and not throw.
        EXPECT_EQ(Kesh::Json::getString(**parsed, "version"), c.version);
        EXPECT_EQ(Kesh::Json::getString(**parsed, "other"), "");
    }
}

// A caller can ask for a member without checking the document first. The number, the flag and the
// list are not turned into text.
TEST(JsonGetString, GivesTheEmptyTextForAnythingButAStringMember)
{
    const auto document = nlohmann::json::parse(R"({"text":"a","number":5,"flag":true,"list":["a"],"null":null})");
    EXPECT_EQ(Kesh::Json::getString(document, "text"), "a");
    for (const auto* key : { "number", "flag", "list", "null", "missing" })
        EXPECT_EQ(Kesh::Json::getString(document, key), "") << key;
    // An array that contains the text has no member of that name, and a discarded document has no
    // members at all.
    EXPECT_EQ(Kesh::Json::getString(nlohmann::json::array({ "text" }), "text"), "");
    EXPECT_EQ(Kesh::Json::getString(nlohmann::json(nlohmann::json::value_t::discarded), "text"), "");
}
} // namespace
