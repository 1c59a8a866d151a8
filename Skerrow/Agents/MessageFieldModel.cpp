/*
 * Drives a message field with two modes: one copies the text and jumps to a running session, the
 * other copies a command for a new agent and opens a terminal in a folder. Typing and dictation
 * both go through setText, which also pins the destination session, and sessionsChanged checks
 * that choice against the live list. submit branches on the mode; a send ends only when the jumped
 * signal reaches jumpEnded. Dictation requests are honoured only between fieldShown and
 * fieldHidden. Getters work from current state, and the changed signal tells the view to read them
 * again.
 */
#include "Skerrow/Agents/MessageFieldModel.h"

#include "Skerrow/Agents/SessionsPageModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/TransientClipboard.h"
#include "SkerrowKit/Agents/MessageFieldText.h"
#include "SkerrowKit/Agents/SessionMessage.h"
#include "SkerrowKit/Support/DisplayLine.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(fieldLog, "com.vardel.brimlet.island")

NewAgentCommand::Agent savedAgent(const Preferences& preferences)
{
    const std::vector<NewAgentCommand::Agent> all(NewAgentCommand::allCases.begin(), NewAgentCommand::allCases.end());
    return NewAgentCommand::resolve(preferences.string(NewAgentCommand::choiceKey), all);
}

std::vector<std::string> idsOf(const std::vector<AgentSession>& sessions)
{
    std::vector<std::string> ids;
    for (const auto& session : sessions) ids.push_back(session.id);
    return ids;
}

/// The ids in their order, as one number: the list comes with every event, and copying its ids each time would
/// cost as much as the board.
std::size_t idsPrint(const std::vector<AgentSession>& sessions)
{
    // Starting from the count and multiplying before each XOR makes order matter: for ids a, b the
    // result is ((2 * K) ^ h(a)) * K ^ h(b), so swapping them normally gives another number.
    // Unsigned overflow just wraps, and an empty list gives 0.
    std::size_t print = sessions.size();
    for (const auto& session : sessions) print = print * 1099511628211u ^ std::hash<std::string>{}(session.id);
    return print;
}

}  // namespace

// The page is also the QObject parent, so it owns the model that keeps a reference to it.
MessageFieldModel::MessageFieldModel(SessionsPageModel& page)
    : QObject(&page), m_page(page), m_agent(savedAgent(page.context().preferences)), m_voice(page.context().voice())
{
    connect(m_voice.get(), &VoiceService::changed, this, [this] {
        m_voiceProblem = m_voice->problem();
        qCDebug(fieldLog, "dictation listening=%d", int(m_voice->listening()));
        emit changed();
    });
}

std::optional<AgentSession> MessageFieldModel::target() const
{
    return SessionMessage::target(m_page.sessionList(), m_page.pinnedID());
}

void MessageFieldModel::setText(const QString& value)
{
    std::string text = value.toStdString();
    // An unchanged text stops here, so writing back the same value neither moves the pin nor emits
    // a signal.
    if (text == m_text) return;
    m_text = std::move(text);
    if (SessionMessage::shouldUnpin(m_text.empty(), m_page.chosenByUser())) {
        m_page.setPinnedID(std::nullopt);
    } else if (!m_page.pinnedID()) {
        // The first edit without a pin fixes the session that is the target right now, so a later
        // reordering of the list does not redirect a half-written message. Further edits find the
        // pin and leave it. With no session to target the pin stays empty and the next edit tries
        // again.
        const auto first = SessionMessage::target(m_page.sessionList(), std::nullopt);
        m_page.setPinnedID(first ? std::optional(first->id) : std::nullopt);
    }
    emit changed();
}

void MessageFieldModel::sessionsChanged()
{
    const std::size_t ids = idsPrint(m_page.sessionList());
    if (ids == m_ids) {
        // The same ids can still carry changed session details, which the placeholder and
        // destination are built from, so the view is told even though the choice needs no check.
        emit changed();
        return;
    }
    m_ids = ids;
    // When a chosen session lapses, the choice is dropped but the pin depends on the text: with an
    // empty field it goes too, while with "hi" typed it stays, so the message is not silently
    // turned to another session.
    if (m_page.chosenByUser() && SessionMessage::choiceLapses(idsOf(m_page.sessionList()), m_page.pinnedID())) {
        m_page.setChosenByUser(false);
        if (m_text.empty()) m_page.setPinnedID(std::nullopt);
    }
    emit changed();
}

QString MessageFieldModel::placeholder() const
{
    return qtext(DisplayLine::clean(MessageFieldText::placeholder(m_newMode, target())));
}

QString MessageFieldModel::destination() const
{
    // Whether a pin exists is passed beside the target, so a pin with no session behind it can be
    // told from having no pin. ended() must pass the same values to agree with this text.
    const auto status = MessageFieldText::status(m_text, target(), m_page.pinnedID().has_value(), m_copied);
    return qtext(DisplayLine::clean(status.destination.value_or("")));
}

bool MessageFieldModel::ended() const
{
    return MessageFieldText::status(m_text, target(), m_page.pinnedID().has_value(), m_copied).ended;
}

bool MessageFieldModel::truncated() const { return SessionMessage::isTruncated(m_text); }

// These are the same two conditions send() checks. A running jump is not among them; send()
// ignores that press itself.
bool MessageFieldModel::sendEnabled() const { return target() && SessionMessage::prepared(m_text); }

QString MessageFieldModel::sendHelp() const
{
    return qtext(MessageFieldText::sendHelp(target().has_value(), SessionMessage::prepared(m_text).has_value()));
}

QStringList MessageFieldModel::agentTitles() const
{
    QStringList titles;
    for (const auto agent : NewAgentCommand::allCases) titles.append(qtext(std::string(NewAgentCommand::title(agent))));
    return titles;
}

bool MessageFieldModel::showsPicker() const
{
    return NewAgentCommand::showsPicker({NewAgentCommand::allCases.begin(), NewAgentCommand::allCases.end()});
}

int MessageFieldModel::agentIndex() const
{
    const auto& all = NewAgentCommand::allCases;
    // The position follows allCases, the order agentTitles() lists, so the index fits that list
    // and can be handed back to setAgentIndex().
    return int(std::find(all.begin(), all.end(), m_agent) - all.begin());
}

void MessageFieldModel::setAgentIndex(int index)
{
    if (index < 0 || index >= int(NewAgentCommand::allCases.size())) return;
    const auto agent = NewAgentCommand::allCases[std::size_t(index)];
    if (agent == m_agent) return;
    m_agent = agent;
    // Saved at once, because fieldShown() reads the agent back from the preferences.
    m_page.context().preferences.set(NewAgentCommand::choiceKey, std::string(NewAgentCommand::rawValue(agent)));
    emit changed();
}

std::optional<std::string> MessageFieldModel::folder() const
{
    // A folder picked by the user wins over the one taken from the sessions on entering new-agent
    // mode; with neither, canOpenTerminal() is false.
    return m_chosenFolder ? m_chosenFolder : m_frozenFolder;
}

QString MessageFieldModel::folderLabel() const
{
    return qtext(DisplayLine::clean(MessageFieldText::folderLabel(folder())));
}

QString MessageFieldModel::folderHelp() const
{
    return qtext(DisplayLine::clean(MessageFieldText::folderHelp(folder()), 4096));
}

std::optional<std::string> MessageFieldModel::command() const
{
    return NewAgentCommand::command(m_agent, m_text, folder());
}

QString MessageFieldModel::commandLine() const
{
    // Only the displayed line is cleaned and limited; copyAndOpenTerminal() copies the result of
    // command() itself.
    return qtext(DisplayLine::clean(MessageFieldText::commandLine(command()), 8192));
}

bool MessageFieldModel::canOpenTerminal() const { return command() && folder(); }

QVariantMap MessageFieldModel::texts() const
{
    return {
        {"speak", qtext(L("Falar"))},
        {"listening", qtext(L("Ouvindo… clique para parar"))},
        {"newAgent", qtext(L("Novo agente"))},
        {"newAgentHelp", QStringLiteral("Começar uma sessão nova: escolha o agente e a pasta e veja o comando")},
        {"send", qtext(L("Copiar e ir"))},
        {"openTerminal", qtext(L("Copiar e abrir Terminal"))},
        {"openTerminalHelp",
         QStringLiteral("Copia o comando e abre o terminal na pasta; lá, cole com Ctrl+Shift+V e dê Enter")},
        {"agent", qtext(L("Agente"))},
        {"ended", qtext(MessageFieldText::endedText())},
        {"truncated", qtext(MessageFieldText::truncatedText())},
        {"copied", qtext(MessageFieldText::copiedText())},
    };
}

QString MessageFieldModel::speakHelp() const
{
    // Said only while it is true: the user may have let the recording go to another computer.
    return qtext(m_voice->leavesThisComputer()
                     ? L("Fala reconhecida pelo seu servidor de voz em outra máquina. Confira o texto antes de enviar.")
                     : L("Fala reconhecida no computador, sem rede. Confira o texto antes de enviar."));
}

void MessageFieldModel::fieldShown()
{
    // Cleared directly rather than through setText(), which would also touch the page's pin.
    m_text.clear();
    m_copied = false;
    m_newMode = false;
    m_agent = savedAgent(m_page.context().preferences);
    m_chosenFolder.reset();
    m_frozenFolder.reset();
    m_frozenTerminal.reset();
    m_notice.reset();
    m_voiceProblem.reset();
    m_ids = idsPrint(m_page.sessionList());
    // Must be set before consumeDictationRequest(), which does nothing while the field counts as
    // hidden. The old voice problem is cleared earlier for a similar reason: a dictation started
    // here may set a new one.
    m_shown = true;
    emit changed();
    consumeDictationRequest();
}

void MessageFieldModel::fieldHidden()
{
    m_voice->stop(true);
    m_shown = false;
    m_voiceProblem.reset();
}

void MessageFieldModel::consumeDictationRequest()
{
    // The order of the tests matters: while hidden, the request is not taken, and fieldShown()
    // asks again. The listening test keeps a request from stopping a dictation already running,
    // since toggleVoice() would do that.
    if (m_shown && m_page.context().takeDictationRequest() && !listening()) toggleVoice();
}

void MessageFieldModel::submit()
{
    m_voice->stop(true);
    if (m_newMode) {
        copyAndOpenTerminal();
    } else {
        send();
    }
}

void MessageFieldModel::send()
{
    const auto session = target();
    if (!session) return;
    const auto prepared = SessionMessage::prepared(m_text);
    if (!prepared) return;
    // A second send during a jump stops before the clipboard is touched, so what the first one
    // copied stays there.
    if (m_jumping) return;
    TransientClipboard::copy(qtext(*prepared));
    SessionsService& sessions = m_page.context().sessions;
    // The jump ends later, off the main thread.
    m_jumping = true;
    // Connected before the jump starts so its end cannot be missed, and for one signal only, so
    // repeated sends do not pile up handlers. The raw text is captured, not the prepared one,
    // because jumpEnded() compares it with m_text.
    connect(
        &sessions, &SessionsService::jumped, this, [this, sent = m_text] { jumpEnded(sent); },
        Qt::SingleShotConnection);
    sessions.jump(session->jumpTarget());
}

void MessageFieldModel::jumpEnded(const std::string& sent)
{
    // Cleared for both outcomes, before the early return; otherwise a refused jump would block
    // every later send.
    m_jumping = false;
    // A refused jump keeps the text and the pin: the user may try again.
    if (!m_page.context().sessions.lastError().isEmpty()) {
        qCDebug(fieldLog, "message kept: the jump was refused");
        return;
    }
    // Dropped before setText() runs, because setText() reads this flag when deciding whether to
    // unpin.
    m_page.setChosenByUser(false);
    // What was typed while the jump ran stays.
    if (m_text == sent) setText({});
    m_copied = true;
    emit m_page.keyboardRequested(false);
    emit changed();
    // Each send clears the flag on its own time; none is cancelled.
    m_page.context().scheduler.schedule(noteLifetime, m_alive.guard([this] {
        m_copied = false;
        emit changed();
    }));
}

void MessageFieldModel::copyAndOpenTerminal()
{
    const auto line = command();
    const auto place = folder();
    if (!line || !place) return;
    const TerminalApps& terminals = m_page.context().terminals;
    // Every application name stands for the same programs here, so there is no second name to try.
    const auto program = terminals.find(NewAgentCommand::terminalBundle(m_frozenTerminal));
    // A terminal that does not start is as good as none: nothing is copied for it.
    if (!program || !terminals.openFolder(*program, *place)) {
        // This notice gets no timer of its own, unlike the one after a successful copy.
        setNotice(MessageFieldText::terminalMissing());
        return;
    }
    TransientClipboard::copy(qtext(*line));
    setNotice(MessageFieldText::commandCopied());
    m_page.context().scheduler.schedule(noteLifetime, m_alive.guard([this] { setNotice(std::nullopt); }));
}

void MessageFieldModel::setNotice(std::optional<std::string> notice)
{
    m_notice = std::move(notice);
    emit changed();
}

void MessageFieldModel::toggleNewMode()
{
    m_newMode = !m_newMode;
    m_notice.reset();
    if (m_newMode) {
        // Folder and terminal are taken once on entering the mode, so session events do not change
        // the command while it is being read. Entering again takes them afresh, but a folder the
        // user chose outlasts the toggle until the next fieldShown().
        auto origin = NewAgentCommand::origin(m_page.sessionList());
        m_frozenFolder = std::move(origin.folder);
        m_frozenTerminal = std::move(origin.terminalAppID);
    }
    emit changed();
}

void MessageFieldModel::chooseFolder()
{
    emit m_page.keyboardRequested(true);
    // The answer may come after the model is gone, hence the QPointer. An empty answer keeps the
    // folder chosen earlier.
    m_page.context().chooseFolder(folder(), [self = QPointer(this)](std::optional<std::string> chosen) {
        if (!self) return;
        if (chosen) self->m_chosenFolder = std::move(chosen);
        emit self->m_page.keyboardRequested(true);
        emit self->changed();
    });
}

void MessageFieldModel::toggleVoice()
{
    emit m_page.keyboardRequested(true);
    if (m_voice->listening()) {
        m_voice->stop(false);
        return;
    }
    // A new dictation never replaces the text of the one before.
    m_insertion.reset();
    // Each transcript is merged into the current text and goes through setText(), so dictating
    // pins a session just as typing does.
    m_voice->start([this](const std::string& transcript) {
        setText(QString::fromStdString(m_insertion.apply(m_text, transcript)));
        // Its length only: what was said is never logged.
        qCDebug(fieldLog, "dictation text=%lld characters", static_cast<long long>(text().size()));
    });
    // Read right after starting, so a problem already known shows without waiting for the
    // service's changed signal.
    m_voiceProblem = m_voice->problem();
    emit changed();
}

void MessageFieldModel::escape() { emit m_page.closeRequested(); }

void MessageFieldModel::requestKeyboard() { emit m_page.keyboardRequested(true); }

}  // namespace skerrow
