/*
 * Lists the hotkey actions as rows and records new combinations for them. start() puts an event
 * filter on the whole application; each key press then goes through eventFilter() to keyPressed(),
 * which cancels, refuses or stores it, and stop() takes the filter off again. m_recording says
 * which action is listening and m_problem holds the last refusal. A stored value has three forms:
 * no key for the action's default, an empty string for off, and text for a combination. On GNOME's
 * route the island's toggle also has a desktop shortcut, which is created, updated or removed
 * separately from the preference.
 */
#include "Skerrow/Settings/HotkeysSectionModel.h"

#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/KeyCodes.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Island/HotkeyRoute.h"
#include "SkerrowKit/Island/HotkeyValidation.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVariantMap>

namespace skerrow {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

std::optional<HotkeyAction> actionOf(const QString& raw) { return HotkeyActions::fromRawValue(raw.toStdString()); }

// Translates Qt's flags into the combination's own names: Alt becomes option and Meta becomes
// command. Other flags, such as the keypad's, are dropped, so they can't make two equal
// combinations differ.
std::set<KeyCombo::Modifier> modifiersOf(Qt::KeyboardModifiers flags)
{
    std::set<KeyCombo::Modifier> modifiers;
    if (flags & Qt::ControlModifier) modifiers.insert(KeyCombo::Modifier::control);
    if (flags & Qt::AltModifier) modifiers.insert(KeyCombo::Modifier::option);
    if (flags & Qt::ShiftModifier) modifiers.insert(KeyCombo::Modifier::shift);
    if (flags & Qt::MetaModifier) modifiers.insert(KeyCombo::Modifier::command);
    return modifiers;
}

}  // namespace

HotkeysSectionModel::HotkeysSectionModel(PreferencesStore& store, AppNotifications& notifications,
                                         HotkeyService* hotkeys, QObject* parent)
    : QObject(parent), m_store(store), m_notifications(notifications), m_hotkeys(hotkeys)
{
    connect(&m_store, &PreferencesStore::changed, this, &HotkeysSectionModel::rowsChanged);
    if (m_hotkeys) {
        connect(m_hotkeys, &HotkeyService::heldElsewhereChanged, this, &HotkeysSectionModel::rowsChanged);
        connect(m_hotkeys, &HotkeyService::desktopShortcutChanged, this, &HotkeysSectionModel::rowsChanged);
    }
}

// Closing the page in the middle of a recording must still send hotkeyRecording(false), or its
// listeners would go on as if keys were being recorded. The notifications object therefore has to
// outlive this one.
HotkeysSectionModel::~HotkeysSectionModel() { stop(); }

// The combinations in force, once stored values and defaults are combined. An action that is off
// has no entry, so callers must look it up with find and treat end() as off.
std::map<HotkeyAction, KeyCombo> HotkeysSectionModel::current() const
{
    std::map<HotkeyAction, std::optional<std::string>> stored;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        stored[action] = m_store.preferences().string(HotkeyActions::storageKey(action));
    }
    return HotkeyValidation::effective(stored);
}

QVariantList HotkeysSectionModel::rows() const
{
    const auto combos = current();
    QVariantList rows;
    for (const HotkeyAction action : HotkeyActions::allCases) {
        const auto combo = combos.find(action);
        const std::string factory = HotkeyActions::defaultCombo(action).display();
        // A combination held by another program replaces the row's usual help with that message.
        // Without a hotkey service nothing counts as held.
        const bool held = m_hotkeys && m_hotkeys->heldElsewhere().count(action) > 0;
        const std::optional<KeyCombo> given = combo != combos.end() ? std::optional<KeyCombo>(combo->second)
                                                                    : std::nullopt;
        const auto [button, buttonTitle] = desktopAction(action, given);
        rows.append(QVariantMap{
            {QStringLiteral("action"), qtext(HotkeyActions::rawValue(action))},
            {QStringLiteral("title"), text(HotkeyActions::title(action))},
            {QStringLiteral("help"), text(held ? HotkeyService::heldElsewhereMessage() : help(action, given))},
            {QStringLiteral("desktopAction"), button},
            {QStringLiteral("desktopActionTitle"), buttonTitle},
            {QStringLiteral("label"), text(combo != combos.end() ? combo->second.display() : L("Desligado"))},
            {QStringLiteral("menuTitle"),
             text(HotkeyActions::offByDefault(action) ? L("Ligar (%@)", factory)
                                                      : L("Voltar ao padrão (%@)", factory))},
            {QStringLiteral("recording"), m_recording == action},
            {QStringLiteral("heldElsewhere"), held},
        });
    }
    return rows;
}

QString HotkeysSectionModel::recording() const
{
    return m_recording ? qtext(HotkeyActions::rawValue(*m_recording)) : QString();
}

void HotkeysSectionModel::start(const QString& raw)
{
    const auto action = actionOf(raw);
    if (!action) return;
    // Ends a recording on another row first, so the filter and the hotkeyRecording signals stay in
    // pairs. An unknown name has already returned by now and leaves a running recording untouched.
    stop();
    m_recording = action;
    m_problem.clear();
    emit m_notifications.hotkeyRecording(true);
    // Every key the program receives goes to the recorder, whichever of its windows has the keyboard.
    QCoreApplication::instance()->installEventFilter(this);
    emit rowsChanged();
}

void HotkeysSectionModel::stop()
{
    // Makes a second call harmless: the destructor and start() call this without knowing whether
    // anything is being recorded. The action is cleared before the signals go out, so rows read in
    // answer to them no longer show it as recording.
    if (!m_recording) return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_recording.reset();
    emit m_notifications.hotkeyRecording(false);
    emit rowsChanged();
}

bool HotkeysSectionModel::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_recording) return QObject::eventFilter(watched, event);
    // A window's own shortcut never sees a key that is being recorded.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto code = KeyCodes::fromRecordedQtKey(key->key());
    // Swallowed all the same, so that pressing Ctrl on the way to Ctrl+K reaches no other control
    // while recording goes on.
    if (!code) return true;  // a modifier alone, or a key no combination can hold
    keyPressed(*code, modifiersOf(key->modifiers()));
    return true;
}

// Takes one key for the action being recorded and returns whether it was used; false only means
// that nothing was recording. A combination that fails validation leaves the recording running, so
// the user can try another at once.
bool HotkeysSectionModel::keyPressed(std::uint32_t keyCode, const std::set<KeyCombo::Modifier>& modifiers)
{
    if (!m_recording) return false;
    static constexpr std::uint32_t escape = 53;
    // Escape cancels whatever modifiers are held, so no combination with it can be recorded here.
    if (keyCode == escape) {
        stop();
        return true;
    }
    const HotkeyAction action = *m_recording;
    const KeyCombo combo(keyCode, modifiers);
    if (const auto problem = HotkeyValidation::problem(combo, action, current())) {
        refuse(HotkeyValidation::message(*problem));
        return true;
    }
    // The order matters. The old value is read before it is overwritten, the new one is stored
    // before stop() brings the grabs back, and only then can the service tell whether another
    // program holds it.
    const auto before = m_store.preferences().string(HotkeyActions::storageKey(action));
    store(action, combo.stored());
    stop();
    // The grabs are back now: one another program holds is given back, so the action keeps what it had.
    if (m_hotkeys && m_hotkeys->heldElsewhere().count(action) && m_hotkeys->heldElsewhere().at(action) == combo) {
        // With no value before, this removes the key again and the default returns. It must come
        // before refuse(), because store() clears the problem text.
        store(action, before);
        refuse(HotkeyService::heldElsewhereMessage());
    }
    return true;
}

void HotkeysSectionModel::useDefault(const QString& raw)
{
    const auto action = actionOf(raw);
    if (!action) return;
    // Another action may have been given this factory combination in the meantime; the default is
    // then refused and nothing is written.
    if (const auto problem = HotkeyValidation::problem(HotkeyActions::defaultCombo(*action), *action, current())) {
        return refuse(HotkeyValidation::message(*problem));
    }
    // The actions on by default are at their factory combination with no key stored.
    if (HotkeyActions::offByDefault(*action)) store(*action, HotkeyActions::defaultCombo(*action).stored());
    else store(*action, std::nullopt);
}

void HotkeysSectionModel::turnOff(const QString& raw)
{
    const auto action = actionOf(raw);
    if (!action) return;
    // An empty string and not a removed key: removing it would bring back the factory combination
    // of an action that is on by default.
    store(*action, std::string());
    // GNOME's shortcut was written for this key: it goes with it.
    if (m_hotkeys && *action == HotkeyAction::toggleIsland && m_hotkeys->desktopShortcut()) {
        m_hotkeys->removeDesktopShortcut();
    }
}

std::string HotkeysSectionModel::help(HotkeyAction action, const std::optional<KeyCombo>& combo) const
{
    const HotkeyRoute route = m_hotkeys ? m_hotkeys->route() : HotkeyRoute::x11Grabs;
    if (HotkeyRoutes::serves(route, action)) {
        return HotkeyActions::onlyWithPendingRequest(action)
                   ? L("Só vale com um pedido na tela. O primeiro toque mostra o pedido; o segundo responde.")
                   : L("Funciona em qualquer app.");
    }
    // Only a real service can report GNOME's route, because a null one was given x11Grabs above;
    // m_hotkeys can therefore be used freely in this branch.
    if (route == HotkeyRoute::gnomeSettings && action == HotkeyAction::toggleIsland && combo) {
        const auto written = m_hotkeys->desktopShortcut();
        if (!written) {
            return L("No GNOME em Wayland, este atalho fica nas configurações do GNOME: “Criar no GNOME” mostra "
                     "antes o que escreve.");
        }
        if (m_hotkeys->works(action, *combo)) {
            return L("Nas configurações do GNOME (Teclado › Atalhos personalizados): funciona em qualquer app.");
        }
        return L("Nas configurações do GNOME está %@: “Atualizar no GNOME” põe este no lugar.", written->binding);
    }
    const auto keyName = combo ? KeyCodes::keysymName(combo->keyCode) : std::nullopt;
    return HotkeyRoutes::unservedHelp(route, m_hotkeys->session().desktop, action, combo,
                                      keyName ? *keyName : std::string_view());
}

// The button for GNOME's shortcut as an identifier and a title, both empty when there is none.
// With a combination set: nothing written gives create, a written one that doesn't match gives
// update, and one that works gives remove. With the action off, a shortcut still written gives
// remove. The update test must come before the remove test, which would otherwise catch every
// written shortcut.
std::pair<QString, QString> HotkeysSectionModel::desktopAction(HotkeyAction action,
                                                               const std::optional<KeyCombo>& combo) const
{
    if (!m_hotkeys || m_hotkeys->route() != HotkeyRoute::gnomeSettings || action != HotkeyAction::toggleIsland) {
        return {};
    }
    const auto written = m_hotkeys->desktopShortcut();
    if (combo && !written) return {QStringLiteral("create"), text(L("Criar no GNOME"))};
    if (combo && !m_hotkeys->works(action, *combo)) return {QStringLiteral("update"), text(L("Atualizar no GNOME"))};
    if (written) return {QStringLiteral("remove"), text(L("Remover do GNOME"))};
    return {};
}

// Built from the same combination that writeDesktopShortcut() hands over, so the user can read it
// before agreeing. Empty while the toggle is off.
QString HotkeysSectionModel::desktopPreview() const
{
    const auto combos = current();
    const auto combo = combos.find(HotkeyAction::toggleIsland);
    if (combo == combos.end()) return {};
    return text(HotkeyService::proposedShortcut(combo->second).preview());
}

void HotkeysSectionModel::writeDesktopShortcut()
{
    const auto combos = current();
    const auto combo = combos.find(HotkeyAction::toggleIsland);
    if (!m_hotkeys || combo == combos.end()) return;
    if (!m_hotkeys->writeDesktopShortcut(combo->second)) {
        refuse(L("As configurações do GNOME recusaram o atalho; nada foi alterado."));
    }
}

void HotkeysSectionModel::removeDesktopShortcut()
{
    if (m_hotkeys && !m_hotkeys->removeDesktopShortcut()) {
        refuse(L("As configurações do GNOME recusaram tirar o atalho."));
    }
}

// No text removes the key, while an empty text is stored as it is and means off. Any successful
// write also clears the last refusal, so a caller that wants to show one must call refuse()
// afterwards.
void HotkeysSectionModel::store(HotkeyAction action, const std::optional<std::string>& text)
{
    const std::string key = HotkeyActions::storageKey(action);
    if (text) m_store.preferences().set(key, *text);
    else m_store.preferences().remove(key);
    m_problem.clear();
    emit rowsChanged();
}

// Only sets the message and leaves m_recording alone: whether recording goes on after a refusal is
// up to the caller.
void HotkeysSectionModel::refuse(const std::string& message)
{
    m_problem = text(message);
    emit rowsChanged();
}

}  // namespace skerrow
