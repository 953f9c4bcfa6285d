#pragma once

#include "framework/core/CallbackFunc.h"

#include <juce_core/juce_core.h>

// Moving work between threads. None of these is for the audio thread: they allocate, and the
// message-manager calls take locks.
namespace Kesh::Threads
{
// Any thread. Posts a copy of f to the message thread and returns at once; posted calls run in the
// order posted.
void callAsync(const CallbackFunc& f);

// Any thread. On the message thread runs f before returning; elsewhere (or before a message manager
// exists) posts it like callAsync.
void callOnMessageThread(const CallbackFunc& f);

// Any thread. Runs f on the message thread and returns after it ran, sleeping 1 ms between checks;
// on the message thread f runs at once. Waits for as long as the message loop does not run.
void callOnMessageThreadAndBlock(const CallbackFunc& f);

// Any thread. The process-wide pool, one worker per logical processor, created on first use.
juce::ThreadPool& getThreadPool();

// Any thread. Queues a copy of f on the process-wide pool and returns at once.
void callOnThreadPool(const CallbackFunc& f);
} // namespace Kesh::Threads
