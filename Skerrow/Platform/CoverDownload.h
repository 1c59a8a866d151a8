#pragma once

#include "Skerrow/Platform/WebSession.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Covers from the web, whose addresses come from the players: https only, through a web session of their own
/// (no redirect followed, no cookie or cache kept), at most `limit` bytes and `deadline` seconds in all.
class CoverDownload {
public:
    static constexpr std::size_t limit = 5 * 1024 * 1024;
    static constexpr double deadline = 10;

    /// What the covers' web session is made with.
    static WebSession::Configuration webConfiguration();

    CoverDownload(WebSession& web, Scheduling& scheduler);
    /// The transfers in flight end unheard: their callbacks never run.
    ~CoverDownload() = default;

    /// `done` gets the whole body of a 2xx answer, or nothing.
    void fetch(const std::string& address, std::function<void(std::optional<QByteArray>)> done);

private:
    WebSession& m_web;
    Scheduling& m_scheduler;
    /// The answers' context: gone with this, so nothing arrives after.
    QObject m_context;
};

}  // namespace skerrow
