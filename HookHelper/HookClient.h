#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow::HookClient {

/// One exchange with the app's hook socket: connect, write the whole message, half-close, read the reply to its
/// end. Nothing is sent unless the socket's folder is a real folder of this user with mode 0700 and the process
/// listening is this user's: anyone else could read the message and forge the answer. Nothing comes back when the
/// app is not listening, when the message was not written within `sendWait` or when the reply did not end within
/// `replyWait`, both counted from the start. Never raises SIGPIPE.
std::optional<std::string> exchange(const std::string& path, std::string_view message,
                                    std::chrono::milliseconds sendWait, std::chrono::milliseconds replyWait);

}  // namespace skerrow::HookClient
