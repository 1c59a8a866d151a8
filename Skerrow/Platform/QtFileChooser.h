#pragma once

#include "Skerrow/Platform/FileChooser.h"

namespace skerrow {

/// The toolkit's own file dialog, in the language Qt's translations give it, shown without blocking.
class QtFileChooser : public FileChooser {
public:
    void choose(const FileRequest& request, const DialogStage& stage, Answer done) override;
};

}  // namespace skerrow
