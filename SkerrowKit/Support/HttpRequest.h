#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace skerrow {

/// One web request as a service hands it to the app's web session, which never caches, keeps no cookies and
/// follows no redirect.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    /// In the order they are sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// Seconds without any progress after which the transfer fails.
    TimeInterval timeout = 60;
    /// The most bytes of the reply's body handed back; a longer body is dropped whole.
    std::size_t keepBody = 0;

    bool operator==(const HttpRequest&) const = default;
};

/// Why a transfer ended without a whole reply.
struct TransferError {
    enum class Domain {
        /// Failures of the transfer itself, with the original platform's URL-loading codes (all negative).
        urlLoading,
        other,
    };

    static constexpr long unknown = -1;
    static constexpr long cancelled = -999;
    static constexpr long timedOut = -1001;
    static constexpr long cannotFindHost = -1003;
    static constexpr long cannotConnectToHost = -1004;
    static constexpr long networkConnectionLost = -1005;
    static constexpr long notConnectedToInternet = -1009;
    static constexpr long secureConnectionFailed = -1200;

    Domain domain = Domain::urlLoading;
    long code = unknown;

    bool operator==(const TransferError&) const = default;
};

}  // namespace skerrow
