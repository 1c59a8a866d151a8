#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Covers from the web, whose addresses come from the players: https only, no redirect followed, no
/// cookie or cache kept, at most `limit` bytes and `deadline` seconds in all. Runs on the main thread without
/// ever waiting on it.
class CoverDownload {
public:
    static constexpr qint64 limit = 5 * 1024 * 1024;
    static constexpr double deadline = 10;

    explicit CoverDownload(Scheduling& scheduler);
    /// Drops the transfers in flight; their callbacks never run.
    ~CoverDownload();

    /// `done` gets the whole body of a 2xx answer, or nothing.
    void fetch(const std::string& address, std::function<void(std::optional<QByteArray>)> done);

    /// For tests only, whose server has a certificate of their own.
    void trust(QList<QSslCertificate> certificates) { m_trusted = std::move(certificates); }

private:
    Scheduling& m_scheduler;
    QNetworkAccessManager m_network;
    QList<QSslCertificate> m_trusted;
};

}  // namespace skerrow
