#pragma once

#include <QObject>

#include <functional>

namespace skerrow {

/// The notes board.
class NotesBoardModel : public QObject {
    Q_OBJECT

public:
    explicit NotesBoardModel(QObject* parent = nullptr) : QObject(parent) {}

    /// Told true when a notes-board modal opens and false when it closes.
    std::function<void(bool)> onModal = [](bool) {};
};

}  // namespace skerrow
