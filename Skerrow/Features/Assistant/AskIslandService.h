#pragma once

#include <QObject>

namespace skerrow {

/// The ask panel's service. Answers nothing.
class AskIslandService : public QObject {
    Q_OBJECT

public:
    explicit AskIslandService(QObject* parent = nullptr) : QObject(parent) {}

    /// Cancels a running question and returns the panel to rest.
    void dismiss() {}
};

}  // namespace skerrow
