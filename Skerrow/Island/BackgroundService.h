#pragma once

#include <QObject>

namespace skerrow {

/// The island's background picture. Reads no picture: the island stays black.
class BackgroundService : public QObject {
    Q_OBJECT

public:
    explicit BackgroundService(QObject* parent = nullptr) : QObject(parent) {}

    /// Re-reads the background settings and the picture.
    void refresh() {}
};

}  // namespace skerrow
