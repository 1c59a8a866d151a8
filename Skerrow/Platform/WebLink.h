#pragma once

#include <QUrl>

#include <optional>
#include <string>

namespace skerrow {

/// A link from outside data (a calendar invitation) as the desktop's opener may get it: a strictly valid http or
/// https address with a host, never a command, a path or another scheme.
std::optional<QUrl> webLink(const std::string& link);

}  // namespace skerrow
