#pragma once

#include <QObject>

namespace skerrow {

/// The clipboard history. Keeps no history.
class ClipboardService : public QObject {
    Q_OBJECT

public:
    explicit ClipboardService(QObject* parent = nullptr) : QObject(parent) {}

    /// Re-reads whether the clipboard module is on, loads the history and starts or stops polling.
    void refresh() {}
};

}  // namespace skerrow
