#pragma once

#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace skerrow {

/// The on-device language model, the one way every assistant feature reaches one: its state, one whole answer,
/// or an answer streamed snapshot by snapshot. Each request is a new session with its own instructions and no
/// tools; nothing carries over between requests. This base is the unavailable one, whose state is `unsupported`
/// and whose requests end at once as `unavailable`; `LocalModelServer` is the user's own model server.
class OnDeviceModel : public QObject {
    Q_OBJECT

public:
    using Answer = std::variant<std::string, TextAssist::ModelError>;
    /// The whole answer so far, untrimmed.
    using Snapshot = std::function<void(const std::string&)>;
    /// Nothing for an answer that ended well.
    using End = std::function<void(std::optional<TextAssist::ModelError>)>;
    /// Stops a stream: none of its callbacks runs afterwards.
    using Cancel = std::function<void()>;

    explicit OnDeviceModel(QObject* parent = nullptr) : QObject(parent) {}
    /// Read afresh on every call, which never waits: a model whose state takes asking answers with what it knew
    /// last, and tells `stateChanged` once it knows more.
    virtual TextAssist::ModelState state() const { return TextAssist::ModelState::unsupported; }
    bool isAvailable() const { return state() == TextAssist::ModelState::available; }
    /// The model runs on this computer, so its requests never leave it; `stateChanged` tells of a change.
    virtual bool runsHere() const { return true; }
    /// One request; `done` runs later on the calling thread, at most once, and never once it was cancelled.
    virtual Cancel respond(const std::string& instructions, const std::string& prompt,
                           std::function<void(Answer)> done);
    /// One streamed request; the snapshots, in order, then the end, later on the calling thread.
    virtual Cancel stream(const std::string& instructions, const std::string& prompt, Snapshot snapshot, End end);

signals:
    void stateChanged();
};

}  // namespace skerrow
