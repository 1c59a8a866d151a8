#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow::HookClient {

/// One exchange with the app's hook socket: connect, write the whole message, half-close, read the reply to its
/// end. Nothing when the app is not listening, when the message could not be written, or when the reply did not
/// end within `replyWait` (no limit without one). Never raises SIGPIPE.
std::optional<std::string> exchange(const std::string& path, std::string_view message,
                                    std::optional<std::chrono::milliseconds> replyWait);

}  // namespace skerrow::HookClient
