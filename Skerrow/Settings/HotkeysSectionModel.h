#pragma once

#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/KeyCombo.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

class QKeyEvent;

namespace skerrow {

class AppNotifications;
class HotkeyService;
class PreferencesStore;

/// The hotkeys section of the "Geral" page: each action's combination, recorded from the keyboard, turned on
/// with its factory combination or off. It only writes the "hotkey.<action>" texts; the island grabs from them.
/// While it records, the island lets every grab go (so a combination in use reaches the recorder) and takes
/// them again when it stops. A combination another program holds is given back at once: the action keeps what
/// it had, and the line under the list says why.
class HotkeysSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the General page makes it")
    /// [{action, title, help, desktopAction, desktopActionTitle, label, menuTitle, recording, heldElsewhere}] in
    /// the actions' order. `desktopAction` is what the row's desktop button does to GNOME's shortcut ("create",
    /// "update", "remove"), empty where it has none.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    /// Why the last combination was refused; empty when nothing was.
    Q_PROPERTY(QString problem READ problem NOTIFY rowsChanged)
    Q_PROPERTY(QString recording READ recording NOTIFY rowsChanged)

public:
    /// `hotkeys` may be null (no grabs are checked then).
    HotkeysSectionModel(PreferencesStore& store, AppNotifications& notifications, HotkeyService* hotkeys,
                        QObject* parent = nullptr);
    /// A recording in progress ends: the grabs come back.
    ~HotkeysSectionModel() override;

    QVariantList rows() const;
    QString problem() const { return m_problem; }
    QString recording() const;
    /// The combinations in force, from the stored texts.
    std::map<HotkeyAction, KeyCombo> current() const;

    /// Starts recording the action, ending any other recording first.
    Q_INVOKABLE void start(const QString& action);
    /// Ends a recording; nothing when none runs.
    Q_INVOKABLE void stop();
    /// "Ligar (…)" or "Voltar ao padrão (…)": the factory combination, once it is checked.
    Q_INVOKABLE void useDefault(const QString& action);
    /// "Desligar"; the main key's GNOME shortcut goes with it.
    Q_INVOKABLE void turnOff(const QString& action);

    /// Exactly what "Criar no GNOME" or "Atualizar no GNOME" writes, shown before it is written.
    Q_INVOKABLE QString desktopPreview() const;
    /// The preview's own button: writes GNOME's shortcut for the main key as shown.
    Q_INVOKABLE void writeDesktopShortcut();
    /// "Remover do GNOME".
    Q_INVOKABLE void removeDesktopShortcut();

    /// A key pressed while recording; false for a modifier alone, which only builds the combination.
    bool keyPressed(std::uint32_t keyCode, const std::set<KeyCombo::Modifier>& modifiers);

signals:
    void rowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void store(HotkeyAction action, const std::optional<std::string>& text);
    void refuse(const std::string& message);
    /// What the row says of its action in this session's route.
    std::string help(HotkeyAction action, const std::optional<KeyCombo>& combo) const;
    /// The row's desktop button, as (desktopAction, its title).
    std::pair<QString, QString> desktopAction(HotkeyAction action, const std::optional<KeyCombo>& combo) const;

    PreferencesStore& m_store;
    AppNotifications& m_notifications;
    HotkeyService* m_hotkeys;
    std::optional<HotkeyAction> m_recording;
    QString m_problem;
};

}  // namespace skerrow
