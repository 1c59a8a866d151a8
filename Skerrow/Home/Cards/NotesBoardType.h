#pragma once

#include "Skerrow/Features/Notes/NotesBoardModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The notes board's model as the board card's views know it.
struct NotesBoardType {
    Q_GADGET
    QML_FOREIGN(skerrow::NotesBoardModel)
    QML_NAMED_ELEMENT(NotesBoardModel)
    QML_UNCREATABLE("The composition root makes the notes board.")
};

}  // namespace skerrow
