#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace skerrow::test {

/// A model that is there and streams only when told: each request is kept until the test feeds it.
class FakeLanguageModel : public OnDeviceModel {
public:
    struct Request {
        std::string instructions;
        std::string prompt;
        Snapshot snapshot;
        End end;
        bool cancelled = false;
    };

    TextAssist::ModelState state() const override { return modelState; }
    bool runsHere() const override { return here; }
    Cancel respond(const std::string& instructions, const std::string& prompt,
                   std::function<void(Answer)> done) override
    {
        asked.push_back({instructions, prompt, {}, {}});
        m_done = std::move(done);
        const std::size_t index = asked.size() - 1;
        return [this, index] {
            asked[index].cancelled = true;
            if (index + 1 == asked.size()) m_done = nullptr;
        };
    }
    Cancel stream(const std::string& instructions, const std::string& prompt, Snapshot snapshot, End end) override
    {
        requests.push_back({instructions, prompt, std::move(snapshot), std::move(end)});
        const std::size_t index = requests.size() - 1;
        return [this, index] { requests[index].cancelled = true; };
    }
    /// Answers the last whole request, unless it was cancelled.
    void answer(Answer answer)
    {
        if (auto done = std::exchange(m_done, nullptr)) done(std::move(answer));
    }
    /// Feeds the last stream, as a model that was cancelled may still do.
    void snapshot(const std::string& text) { requests.back().snapshot(text); }
    void end(std::optional<TextAssist::ModelError> error = std::nullopt) { requests.back().end(error); }

    TextAssist::ModelState modelState = TextAssist::ModelState::available;
    bool here = true;
    std::vector<Request> asked;
    std::vector<Request> requests;

private:
    std::function<void(Answer)> m_done;
};

}  // namespace skerrow::test
