#include "Skerrow/Features/Notes/NotesBoardModel.h"

namespace skerrow {

std::function<void(bool)> NotesBoardModel::onModal;

}  // namespace skerrow
