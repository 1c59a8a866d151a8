#pragma once

#include <QObject>

namespace skerrow {

/// The local token-usage scanner. Scans nothing.
class UsageService : public QObject {
    Q_OBJECT

public:
    explicit UsageService(QObject* parent = nullptr) : QObject(parent) {}

    /// Starts a refresh unless one runs; without force only when the last scan is over 20 s old.
    void refresh(bool force) { (void)force; }
};

}  // namespace skerrow
