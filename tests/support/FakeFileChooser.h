#pragma once

#include "Skerrow/Platform/FileChooser.h"

#include <deque>
#include <string>
#include <vector>

namespace skerrow::test {

/// A file chooser that notes each request with its stage and answers only when the test says, oldest first.
class FakeFileChooser : public FileChooser {
public:
    struct Asked {
        FileRequest request;
        DialogStage stage;
        Answer done;
    };

    void choose(const FileRequest& request, const DialogStage& stage, Answer done) override
    {
        asked.push_back({request, stage, std::move(done)});
    }

    /// Answers the oldest request still waiting; false when none waits.
    bool answer(std::vector<std::string> paths)
    {
        if (asked.empty()) return false;
        Asked oldest = std::move(asked.front());
        asked.pop_front();
        answered.push_back(oldest.request);
        oldest.done(std::move(paths));
        return true;
    }

    std::deque<Asked> asked;
    std::vector<FileRequest> answered;
};

}  // namespace skerrow::test
