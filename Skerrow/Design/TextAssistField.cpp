/*
 * Presents a text-assist service to QML as strings, flags and rows for one text field. Little
 * state is kept here: the text, the choice of action list and whether the menu is open; the rest
 * is computed on demand from the service's phase and the model's state. One signal, changed,
 * therefore refreshes nearly every property, and the service's own signals are forwarded to it.
 * Control runs from toggle() to run() to replace(), while reset() returns to the closed state from
 * any of them.
 */
#include "Skerrow/Design/TextAssistField.h"

#include "Skerrow/Design/OnDeviceAssistant.h"
#include "SkerrowKit/Features/Assistant/ModelPlace.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

namespace skerrow {

namespace {

// Passes the length explicitly because a string_view need not end in a null character.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

TextAssistField::TextAssistField(QObject* parent) : QObject(parent) {}

TextAssistField::~TextAssistField() = default;

void TextAssistField::setAssistant(OnDeviceAssistant* assistant)
{
    if (assistant == m_assistant) return;
    m_choosing = false;
    // Destroying the old service also removes its connections, so a late signal from it cannot
    // reach this object.
    m_service.reset();
    m_assistant = assistant;
    if (m_assistant) {
        m_service = m_assistant->makeAssist();
        // Both signals lead to changed because the results depend on the phase while the rows, the
        // hint and supported depend on the model's state.
        connect(m_service.get(), &TextAssistService::phaseChanged, this, &TextAssistField::changed);
        connect(m_service.get(), &TextAssistService::modelStateChanged, this, &TextAssistField::changed);
    }
    emit changed();
}

void TextAssistField::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    // Sent before the branch below, where changed goes out in either case: reset() emits it when
    // something was shown, and otherwise it is emitted directly, since the text decides which rows
    // are enabled.
    emit textChanged();
    // Typing closes the menu, stops a running action and drops a result.
    if (shown()) reset();
    else emit changed();
}

void TextAssistField::setActions(const QString& actions)
{
    // Any value other than "script" selects the field actions, and the property then reads back as
    // "field".
    const bool script = actions == QLatin1String("script");
    if (script == m_script) return;
    m_script = script;
    emit changed();
}

TextAssist::ModelState TextAssistField::state() const
{
    // The QPointer turns null when the assistant is destroyed, so the state falls back to
    // unsupported and the menu counts as closed.
    return m_assistant ? m_assistant->model().state() : TextAssist::ModelState::unsupported;
}

std::vector<TextAssist::Action> TextAssistField::list() const
{
    // Copies the chosen array in its own order, which is also the order of the menu's rows.
    if (m_script) return {TextAssist::scriptActions.begin(), TextAssist::scriptActions.end()};
    return {TextAssist::fieldActions.begin(), TextAssist::fieldActions.end()};
}

bool TextAssistField::supported() const { return m_service && state() != TextAssist::ModelState::unsupported; }

bool TextAssistField::shown() const
{
    // supported() comes first because it guarantees a service before the phase is read. The flag
    // covers the open menu, where the phase is still idle; after that a phase other than idle is
    // enough.
    return supported() && (m_choosing || m_service->phase().kind != TextAssistService::Phase::Kind::idle);
}

QString TextAssistField::phase() const
{
    // "idle" stands for both the open menu and the closed state, and only shown() tells them
    // apart. Without a service the answer is also idle.
    switch (m_service ? m_service->phase().kind : TextAssistService::Phase::Kind::idle) {
    case TextAssistService::Phase::Kind::idle: return QStringLiteral("idle");
    case TextAssistService::Phase::Kind::loading: return QStringLiteral("loading");
    case TextAssistService::Phase::Kind::result: return QStringLiteral("result");
    case TextAssistService::Phase::Kind::failed: return QStringLiteral("failed");
    }
    return QStringLiteral("idle");
}

QVariantList TextAssistField::rows() const
{
    QVariantList rows;
    const std::string text = m_text.toStdString();
    for (const auto action : list()) {
        const auto visibility = TextAssist::fieldVisibility(action, text, state());
        // Visibility has three outcomes. Hidden drops the row, Disabled keeps it greyed with its
        // hint, and Enabled keeps it with an empty hint.
        if (std::holds_alternative<TextAssist::Hidden>(visibility)) continue;
        const auto* disabled = std::get_if<TextAssist::Disabled>(&visibility);
        rows.append(
            QVariantMap{{QStringLiteral("raw"), qt(TextAssist::rawValue(action))},
                        {QStringLiteral("title"), QString::fromStdString(TextAssist::title(action))},
                        {QStringLiteral("symbol"), qt(TextAssist::symbol(action))},
                        {QStringLiteral("enabled"), disabled == nullptr},
                        {QStringLiteral("hint"), disabled ? QString::fromStdString(disabled->hint) : QString()}});
    }
    return rows;
}

QString TextAssistField::hint() const
{
    // Only a model that cannot run yet explains itself under the rows; a short text is told by each row's help.
    if (state() == TextAssist::ModelState::available) return {};
    const auto actions = list();
    // The first action speaks for the whole menu, with shorten standing in if the list is empty.
    // Only a Disabled outcome carries a hint, so any other gives an empty string.
    const auto first = actions.empty() ? TextAssist::Action::shorten : actions.front();
    const auto visibility = TextAssist::fieldVisibility(first, m_text.toStdString(), state());
    const auto* disabled = std::get_if<TextAssist::Disabled>(&visibility);
    return disabled ? QString::fromStdString(disabled->hint) : QString();
}

QString TextAssistField::actionTitle() const
{
    return m_service ? QString::fromStdString(TextAssist::title(m_service->phase().action)) : QString();
}

QString TextAssistField::result() const
{
    // The phase's text counts as a result only in this kind, so while loading or after a failure
    // the property is empty.
    if (!m_service || m_service->phase().kind != TextAssistService::Phase::Kind::result) return {};
    return QString::fromStdString(m_service->phase().text);
}

QString TextAssistField::note() const
{
    if (!m_service || m_service->phase().kind != TextAssistService::Phase::Kind::result) return {};
    return QString::fromStdString(ModelPlace::resultNote(m_service->phase().cut, m_service->modelRunsHere()));
}

QString TextAssistField::failure() const
{
    if (!m_service || m_service->phase().kind != TextAssistService::Phase::Kind::failed) return {};
    return QString::fromStdString(TextAssist::message(m_service->phase().failure));
}

QString TextAssistField::header() const { return QString::fromStdString(L("Modelo local")); }
QString TextAssistField::progressText() const
{
    // Without a service the model is taken to run here, which also keeps the pointer from being
    // read when null.
    return QString::fromStdString(ModelPlace::generating(!m_service || m_service->modelRunsHere()));
}
QString TextAssistField::replaceTitle() const { return QString::fromStdString(L("Substituir")); }
QString TextAssistField::cancelTitle() const { return QString::fromStdString(L("Cancelar")); }
QString TextAssistField::closeTitle() const { return QString::fromStdString(L("Fechar")); }
QString TextAssistField::buttonHelp() const { return QString::fromStdString(L("Modelo local: ações para este texto")); }

void TextAssistField::toggle()
{
    if (!supported()) return;
    if (shown()) return reset();
    // Only the flag changes: nothing was shown, so the phase is idle and the menu appears with no
    // call to the service.
    m_choosing = true;
    emit changed();
}

void TextAssistField::run(const QString& action)
{
    const auto chosen = TextAssist::action(action.toStdString());
    // Ignores a name that matches no action, and a call that arrives after the menu has closed.
    if (!chosen || !shown()) return;
    const std::string text = m_text.toStdString();
    // Checked again at the moment of running, because the text or the model's state may have
    // changed since the row was built. Disabled and Hidden actions both stop here.
    if (!std::holds_alternative<TextAssist::Enabled>(TextAssist::fieldVisibility(*chosen, text, state()))) return;
    // Emits nothing itself: the service's phaseChanged, connected in setAssistant(), brings the
    // update.
    m_service->run(*chosen, text);
}

void TextAssistField::replace()
{
    if (!m_service || m_service->phase().kind != TextAssistService::Phase::Kind::result) return;
    const auto& phase = m_service->phase();
    // Must be computed before reset(), because phase is a reference into the service, whose reset
    // gives up the result.
    const QString text = QString::fromStdString(TextAssist::replacing(m_text.toStdString(), phase.text, phase.cut));
    // Closes before replaced is emitted. A field that answers by writing the text back through
    // setText() then finds nothing shown, and does not reset a second time.
    reset();
    emit replaced(text);
}

void TextAssistField::reset()
{
    // Read before the flag and the service are cleared, since both feed shown(). When nothing was
    // shown, this method emits no changed of its own.
    const bool wasShown = shown();
    m_choosing = false;
    if (m_service) m_service->reset();
    if (wasShown) emit changed();
}

}  // namespace skerrow
