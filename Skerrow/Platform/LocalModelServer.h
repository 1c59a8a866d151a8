#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"
#include "SkerrowKit/Features/Assistant/LocalModelProbe.h"
#include "SkerrowKit/Features/Assistant/LocalModelSettings.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class LocalHttpExchange;
class Preferences;

/// The on-device model of this system: the user's own model server, Ollama or an OpenAI-compatible one such as
/// llama.cpp's, on this computer (or elsewhere, once the user agreed). Its state comes from asking the server
/// what it serves, which happens in the background when a read finds the last answer older than a few seconds:
/// a read never waits, and `stateChanged` tells what a later answer changed. Every request is one streamed chat
/// on its own connection; no text of a request or of an answer is logged or written to disk.
class LocalModelServer : public OnDeviceModel {
    Q_OBJECT

public:
    struct Context {
        const Preferences& preferences;
        Scheduling& scheduler;
        /// Whose server setting it follows; its list keeps only the models that serve that use.
        const ModelServerUse& use = ModelServerUse::assistant;
    };

    /// Connecting to a server on this computer takes no time; one that is slower is not there.
    static constexpr double probeSeconds = 5;
    /// A model may take this long to load and read a long prompt before its first word.
    static constexpr double answerSilenceSeconds = 120;
    /// A whole answer, streamed, at a few words a second on a slow computer.
    static constexpr double answerSeconds = 300;
    /// The bytes of a streamed answer's reply: its longest answer takes a fraction of it in any server's framing.
    static constexpr std::uint64_t answerBytes = 16 * 1024 * 1024;
    /// The most of a list of models read; a longer one is no list of ours.
    static constexpr std::size_t maxListBytes = 4 * 1024 * 1024;
    /// What the server says of itself comes in this long, in this many bytes of its reply beside the list.
    static constexpr double probeReplySeconds = 15;
    static constexpr std::uint64_t probeReplyBytes = 256 * 1024;

    explicit LocalModelServer(Context context, QObject* parent = nullptr);
    ~LocalModelServer() override;

    TextAssist::ModelState state() const override;
    /// False only for a server off this computer that the user agreed to.
    bool runsHere() const override;
    Cancel respond(const std::string& instructions, const std::string& prompt,
                   std::function<void(Answer)> done) override;
    Cancel stream(const std::string& instructions, const std::string& prompt, Snapshot snapshot, End end) override;

    /// Reads the settings again; a change drops what the server last said and asks it afresh.
    void reload();
    const LocalModelSettings& settings() const { return m_settings; }
    const ModelServerUse& use() const { return m_use; }
    /// The server's last answer, fresh or not; nothing before the first one.
    const std::optional<LocalModelProbe>& lastProbe() const { return m_probe; }
    /// Asks the server now, whatever the last answer's age; `probed` tells when it answered.
    void probeNow();

signals:
    /// A probe ended, whether or not the state changed.
    void probed();

private:
    /// How a chat ended: an error, or nothing and the whole answer.
    using Outcome = std::function<void(std::optional<TextAssist::ModelError>, const std::string&)>;

    /// One request, or its end as unavailable on a later turn when there is no model.
    Cancel ask(const std::string& instructions, const std::string& prompt, Snapshot snapshot, Outcome done);
    /// One streamed chat with the model in use.
    LocalHttpExchange* chat(const std::string& instructions, const std::string& prompt, Snapshot snapshot,
                            Outcome done);
    void startProbe();
    void askVersion(std::uint64_t run);
    void askList(std::uint64_t run, ModelDialect dialect, std::string version);
    void settle(std::uint64_t run, LocalModelProbe probe);
    /// The server no longer matches what it said: ask again.
    void forget();

    const Preferences& m_preferences;
    Scheduling& m_scheduler;
    const ModelServerUse& m_use;
    LocalModelSettings m_settings;
    /// What the server said last, and whether it is recent enough to stand for its state.
    std::optional<LocalModelProbe> m_probe;
    bool m_fresh = false;
    bool m_probing = false;
    std::uint64_t m_run = 0;
    CancelAction m_staleness;
    std::vector<QPointer<LocalHttpExchange>> m_probes;
};

}  // namespace skerrow
