#pragma once

#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"

#include <QCoreApplication>

#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace skerrow::test {

/// One raw exchange with a socket that this thread's event loop serves: the exchange runs on a thread of its own
/// while this one processes events. Nothing when no reply came, or none within eight seconds.
inline std::optional<std::string> servedExchange(const std::string& path, const std::string& message)
{
    auto reply = std::async(std::launch::async, [&] { return RawSocket::exchange(path, message); });
    if (!waitUntil([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 8000)) {
        return std::nullopt;
    }
    // The service answers an event once it has queued it for this thread, not once it has run: run it now.
    QCoreApplication::sendPostedEvents();
    return reply.get();
}

}  // namespace skerrow::test
