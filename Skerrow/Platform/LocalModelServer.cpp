/*
 * Caches what a model server last said it serves, and sends chats to the model chosen from that. A
 * read of the state with a stale cache starts a probe, which asks for the version, then for the
 * list of models, and ends in `settle`; `LocalModelStatus::choose` derives the state from the
 * settings and that answer. Each probe carries a run number, so the result of an overtaken one is
 * dropped. A chat goes out only while the model is available, and one that cannot connect or gets
 * a status other than 200 has the server asked again.
 */
#include "Skerrow/Platform/LocalModelServer.h"

#include "Skerrow/Platform/LocalHttpExchange.h"
#include "SkerrowKit/Features/Assistant/ModelAnswerReader.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <memory>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(modelServerLog, "com.vardel.brimlet.modelserver")

using TextAssist::ModelError;
using Failure = LocalHttpExchange::Failure;

// The switch has no default, so a compiler can warn about an outcome added later; the last return
// serves only a value outside the enumerators.
const char* outcomeName(LocalModelProbe::Outcome outcome)
{
    switch (outcome) {
    case LocalModelProbe::Outcome::silent: return "silent";
    case LocalModelProbe::Outcome::foreign: return "foreign";
    case LocalModelProbe::Outcome::loading: return "loading";
    case LocalModelProbe::Outcome::listed: return "listed";
    }
    return "silent";
}

/// An error reply's body is read this far for its message.
constexpr std::size_t maxErrorBytes = 64 * 1024;

/// The reply of one request as far as it is kept: its status, and its body up to a limit.
struct Reply {
    // Stays 0 until a head arrives, so a reply without one never counts as a 200.
    int status = 0;
    std::string body;
    std::string server;
    // Set when a slice would have passed the limit. `body` then holds only the slices before it
    // and must not be parsed.
    bool overLimit = false;
};

// Handlers that gather a reply and then call `end` once, from the exchange or from the body
// handler. The callers' `end` reads the same shared `Reply`, which lives as long as the handlers
// do.
LocalHttpExchange::Handlers keeping(const std::shared_ptr<Reply>& reply, std::size_t limit,
                                    std::function<void(std::optional<Failure>)> end)
{
    // The members are initialised in order: the body handler copies `end` before the last member
    // moves it away.
    return {
        .head =
            [reply](const HttpResponseReader::Head& head) {
                reply->status = head.status;
                reply->server = head.field("server").value_or("");
            },
        .body =
            [reply, limit, end](std::string_view bytes) {
                // A slice that does not fit is dropped whole. With a limit of 65536 and 60000
                // bytes held, 5536 more are kept, while 5537 end the reading.
                if (reply->body.size() + bytes.size() <= limit) {
                    reply->body.append(bytes);
                    return true;
                }
                reply->overLimit = true;
                // Returning false keeps the exchange from calling `end`, so it is called here;
                // otherwise the probe would never settle. It sees no failure and has to look at
                // `overLimit` itself.
                end(std::nullopt);
                return false;
            },
        .end = std::move(end),
    };
}

// For the outcomes that bring no list. Only `loading` names the dialect it was asked in; the
// others keep the default.
LocalModelProbe answered(LocalModelProbe::Outcome outcome, ModelDialect dialect = ModelDialect::ollama)
{
    return {.outcome = outcome, .dialect = dialect, .models = {}, .version = {}};
}

}  // namespace

// Asks the server nothing yet: `m_fresh` starts false, so the first read of the state starts the
// first probe. `m_settings` is read through the two references before it, which must stay declared
// ahead of it.
LocalModelServer::LocalModelServer(Context context, QObject* parent)
    : OnDeviceModel(parent),
      m_preferences(context.preferences),
      m_scheduler(context.scheduler),
      m_use(context.use),
      m_settings(LocalModelSettings::read(m_preferences, m_use))
{
}

LocalModelServer::~LocalModelServer()
{
    // The scheduled work holds `this` and the scheduler belongs to someone else, so the work must
    // not outlive the object.
    if (m_staleness) m_staleness();
}

TextAssist::ModelState LocalModelServer::state() const
{
    // A read finds out in the background; the cache is the object's own, whatever the reader may change.
    if (!m_fresh && !m_probing) const_cast<LocalModelServer*>(this)->startProbe();
    // Judged from the last answer even when it is stale, until the probe just started settles.
    return LocalModelStatus::choose(m_settings, m_probe).state;
}

bool LocalModelServer::runsHere() const
{
    // Without a target there is no other computer to send text to, so that counts as here.
    const auto target = m_settings.target();
    return !target || target->isLocal;
}

OnDeviceModel::Cancel LocalModelServer::respond(const std::string& instructions, const std::string& prompt,
                                                std::function<void(Answer)> done)
{
    // Without a snapshot function the chat reports nothing until its end. An error wins: text that
    // came before it is not handed on.
    return ask(instructions, prompt, nullptr,
               [done = std::move(done)](std::optional<ModelError> error, const std::string& answer) {
                   if (error) done(*error);
                   else done(answer);
               });
}

OnDeviceModel::Cancel LocalModelServer::stream(const std::string& instructions, const std::string& prompt,
                                               Snapshot snapshot, End end)
{
    return ask(instructions, prompt, std::move(snapshot),
               [end = std::move(end)](std::optional<ModelError> error, const std::string&) { end(error); });
}

OnDeviceModel::Cancel LocalModelServer::ask(const std::string& instructions, const std::string& prompt,
                                            Snapshot snapshot, Outcome done)
{
    if (!isAvailable()) {
        // Shared by the queued call and the cancel action, so a cancel before that turn keeps
        // `done` from running.
        auto live = std::make_shared<bool>(true);
        QMetaObject::invokeMethod(
            this,
            [live, done = std::move(done)] {
                if (*live) done(ModelError::unavailable, {});
            },
            Qt::QueuedConnection);
        return [live] { *live = false; };
    }
    // The exchange deletes itself when it ends. The guarded pointer is empty by then, and a late
    // cancel does nothing.
    QPointer<LocalHttpExchange> exchange(chat(instructions, prompt, std::move(snapshot), std::move(done)));
    return [exchange] {
        if (exchange) exchange->cancel();
    };
}

LocalHttpExchange* LocalModelServer::chat(const std::string& instructions, const std::string& prompt, Snapshot snapshot,
                                          Outcome done)
{
    // Needs a target and a probe, both dereferenced unchecked: call this only after
    // `isAvailable()` held, as `ask` does. Address, model and dialect are fixed here, and a later
    // `reload` leaves a running chat alone, because it cancels only the exchanges in `m_probes`.
    const ModelServerAddress address = *m_settings.target();
    const LocalModelChoice choice = LocalModelStatus::choose(m_settings, m_probe);
    const ModelDialect dialect = m_probe->dialect;
    auto reader = std::make_shared<ModelAnswerReader>(dialect);
    auto reply = std::make_shared<Reply>();
    auto over = std::make_shared<bool>(false);
    // The body handler and the end handler can both conclude; the flag lets only the first call
    // reach `done`.
    const auto conclude = [done = std::move(done), reader, over](std::optional<ModelError> error) {
        if (std::exchange(*over, true)) return;
        done(error, reader->answer());
    };
    LocalHttpExchange::Handlers handlers{
        .head = [reply](const HttpResponseReader::Head& head) { reply->status = head.status; },
        .body =
            [reader, reply, conclude, snapshot = std::move(snapshot)](std::string_view bytes) {
                // The body of any other status is an error message, not a stream for the reader.
                // It returns true even when the buffer is full, so that the end handler gets to
                // judge the status.
                if (reply->status != 200) {
                    // Takes only what still fits: with 65000 bytes held, 536 of the next slice.
                    // The inner `min` keeps the unsigned subtraction from wrapping below zero.
                    reply->body.append(bytes.substr(0, maxErrorBytes - std::min(maxErrorBytes, reply->body.size())));
                    return true;
                }
                const auto before = reader->answer().size();
                reader->feed(bytes);
                // One snapshot for each slice read, however many pieces of the answer it held.
                if (snapshot && reader->answer().size() != before) snapshot(reader->answer());
                // The stream can announce its end before the reply closes. The last snapshot has
                // gone out by now, and false stops the exchange without its end handler.
                if (!reader->isOver()) return true;
                conclude(reader->error());
                return false;
            },
        .end =
            [this, reader, reply, conclude](std::optional<Failure> failure) {
                if (failure) {
                    // Only a failed connection casts doubt on the cached answer; a time-out or a
                    // drop in the middle of a chat leaves it standing.
                    if (*failure == Failure::connect) forget();
                    return conclude(*failure == Failure::connect ? ModelError::unavailable : ModelError::otherType);
                }
                if (reply->status != 200) {
                    // The model may be gone, or the server changed: what it said before no longer holds.
                    forget();
                    const auto error = ModelServerDialect::error(ModelServerDialect::errorMessage(reply->body));
                    // Of the errors the server's message can name, only an exceeded context is
                    // passed on as itself.
                    return conclude(error == ModelError::contextExceeded ? error : ModelError::otherType);
                }
                // The reply ended without the reader seeing the answer's end. It has to be told
                // that nothing follows before its error is read.
                reader->finish();
                conclude(reader->error());
            },
    };
    // The limits are wider than the exchange's defaults: 120 seconds of silence instead of 30, 300
    // for the whole reply instead of 60, and 16 MiB instead of 1.
    return LocalHttpExchange::start(address,
                                    {.method = "POST",
                                     .path = address.basePath + std::string(ModelServerDialect::chatPath(dialect)),
                                     .body = ModelServerDialect::chatBody(choice.model, instructions, prompt),
                                     .connectSeconds = probeSeconds,
                                     .silenceSeconds = answerSilenceSeconds,
                                     .replySeconds = answerSeconds,
                                     .replyBytes = answerBytes},
                                    m_scheduler, std::move(handlers), this);
}

void LocalModelServer::reload()
{
    LocalModelSettings settings = LocalModelSettings::read(m_preferences, m_use);
    if (settings == m_settings) return;
    // Both are taken before the settings are replaced, as they are what the end of this method
    // compares with.
    const auto before = LocalModelStatus::choose(m_settings, m_probe).state;
    const bool wasHere = runsHere();
    // A list of models stays true of the same address; another address has said nothing yet.
    if (settings.address != m_settings.address || settings.remoteAllowed != m_settings.remoteAllowed) m_probe.reset();
    m_settings = std::move(settings);
    probeNow();
    // `settle` compares two probes under the same settings, so a change that comes from the
    // settings alone has to be told here.
    if (LocalModelStatus::choose(m_settings, m_probe).state != before || runsHere() != wasHere) emit stateChanged();
}

void LocalModelServer::probeNow()
{
    for (const auto& exchange : m_probes) {
        if (exchange) exchange->cancel();
    }
    m_probes.clear();
    m_probing = false;
    m_fresh = false;
    // Cancelling exchanges does not reach a `settle` still queued for a run without a target; the
    // new number makes that one stale.
    ++m_run;
    startProbe();
}

void LocalModelServer::forget()
{
    // `m_probe` stays, so the state keeps its old value until the new answer settles. A probe
    // already under way serves as that answer.
    m_fresh = false;
    if (!m_probing) startProbe();
}

void LocalModelServer::startProbe()
{
    // Set before anything is asked, so further reads of the state do not start a second probe.
    m_probing = true;
    const std::uint64_t run = ++m_run;
    if (!m_settings.target()) {
        // Settled on a later turn: a read of the state never hears of a change inside itself.
        QMetaObject::invokeMethod(
            this, [this, run] { settle(run, answered(LocalModelProbe::Outcome::silent)); }, Qt::QueuedConnection);
        return;
    }
    askVersion(run);
}

void LocalModelServer::askVersion(std::uint64_t run)
{
    const auto address = *m_settings.target();
    auto reply = std::make_shared<Reply>();
    const auto end = [this, run, reply](std::optional<Failure> failure) {
        // Nothing connected or nothing was said in time: no server. The other failures show that
        // something did answer, though not as a model server.
        if (failure == Failure::connect || failure == Failure::timeout) {
            return settle(run, answered(LocalModelProbe::Outcome::silent));
        }
        if (failure) return settle(run, answered(LocalModelProbe::Outcome::foreign));
        // Only Ollama names its version there; anything else may still be an OpenAI-compatible server.
        const auto version = reply->status == 200 && !reply->overLimit ? ModelServerDialect::version(reply->body)
                                                                       : std::nullopt;
        if (version) return askList(run, ModelDialect::ollama, *version);
        askList(run, ModelDialect::openAI, {});
    };
    m_probes.emplace_back(
        LocalHttpExchange::start(address,
                                 {.method = "GET",
                                  .path = address.basePath + std::string(ModelServerDialect::versionPath),
                                  .body = {},
                                  .connectSeconds = probeSeconds,
                                  .silenceSeconds = probeSeconds,
                                  .replySeconds = probeReplySeconds,
                                  .replyBytes = probeReplyBytes},
                                 m_scheduler, keeping(reply, maxErrorBytes, end), this));
}

void LocalModelServer::askList(std::uint64_t run, ModelDialect dialect, std::string version)
{
    // The target is still the one `startProbe` checked: `reload` cancels a probe's exchanges right
    // after it changes the settings.
    const auto address = *m_settings.target();
    auto reply = std::make_shared<Reply>();
    const auto end = [this, run, dialect, version, reply](std::optional<Failure> failure) {
        if (failure == Failure::connect || failure == Failure::timeout) {
            return settle(run, answered(LocalModelProbe::Outcome::silent));
        }
        if (failure || reply->overLimit) return settle(run, answered(LocalModelProbe::Outcome::foreign));
        // llama.cpp's server answers 503 until its model is loaded.
        if (dialect == ModelDialect::openAI && reply->status == 503) {
            return settle(run, answered(LocalModelProbe::Outcome::loading, dialect));
        }
        auto models = reply->status == 200 ? ModelServerDialect::models(dialect, reply->body) : std::nullopt;
        if (!models) return settle(run, answered(LocalModelProbe::Outcome::foreign));
        // A list that this leaves empty still counts as `listed`: the server is there, without a
        // model for this use.
        std::erase_if(*models, [this](const std::string& model) { return !m_use.serves(model); });
        settle(run, {.outcome = LocalModelProbe::Outcome::listed,
                     .dialect = dialect,
                     .models = std::move(*models),
                     .version = dialect == ModelDialect::ollama ? version : reply->server});
    };
    // The byte budget is the longest list plus 256 KiB, which leaves room for head and framing
    // beside a body of the full 4 MiB.
    m_probes.emplace_back(
        LocalHttpExchange::start(address,
                                 {.method = "GET",
                                  .path = address.basePath + std::string(ModelServerDialect::listPath(dialect)),
                                  .body = {},
                                  .connectSeconds = probeSeconds,
                                  .silenceSeconds = probeSeconds,
                                  .replySeconds = probeReplySeconds,
                                  .replyBytes = maxListBytes + probeReplyBytes},
                                 m_scheduler, keeping(reply, maxListBytes, end), this));
}

void LocalModelServer::settle(std::uint64_t run, LocalModelProbe probe)
{
    // Each end of a probe comes through here; one overtaken by a later run must not replace newer
    // knowledge.
    if (run != m_run) return;
    std::erase_if(m_probes, [](const QPointer<LocalHttpExchange>& exchange) { return exchange.isNull(); });
    const auto before = LocalModelStatus::choose(m_settings, m_probe).state;
    m_probe = std::move(probe);
    // Both flags change before the signals below, so a slot that reads the state finds a fresh
    // answer and starts no new probe.
    m_probing = false;
    m_fresh = true;
    // The timer of the previous answer would otherwise mark this one stale too early. Expiry only
    // clears the flag; the next read of the state does the asking.
    if (m_staleness) m_staleness();
    m_staleness = m_scheduler.schedule(LocalModelProbe::freshSeconds, [this] { m_fresh = false; });
    qCDebug(modelServerLog, "probe %s=%s", std::string(m_use.addressKey).c_str(), outcomeName(m_probe->outcome));
    if (LocalModelStatus::choose(m_settings, m_probe).state != before) emit stateChanged();
    emit probed();
}

}  // namespace skerrow
