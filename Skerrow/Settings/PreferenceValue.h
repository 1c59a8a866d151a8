#pragma once

#include "SkerrowKit/Config/PreferenceKeys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace skerrow {

class PreferencesStore;

/// The preferences as the settings pages see them: one object per window, telling its values which keys changed.
class SettingsPreferences : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window hands its pages one")

public:
    explicit SettingsPreferences(PreferencesStore& store, QObject* parent = nullptr);

    PreferencesStore& store() { return m_store; }

signals:
    void changed(const QStringList& keys);

private:
    PreferencesStore& m_store;
};

/// One preference bound to a control, typed by the table of preference keys. Reads the stored value when it has
/// the key's type (a Bool, a number or a text), else the key's fallback; writes only when the user changes the
/// control, with the key's type (a whole number stays whole). The fallback is only what is shown: nothing is
/// written on display. A key the table lacks shows nothing, writes nothing and is warned of.
class PreferenceValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(skerrow::SettingsPreferences* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    /// A value of the key's type is stored.
    Q_PROPERTY(bool stored READ stored NOTIFY valueChanged)
    /// The values a picker offers, and the position of the value among them: -1 when it is none of them.
    Q_PROPERTY(QVariantList choices READ choices WRITE setChoices NOTIFY choicesChanged)
    Q_PROPERTY(int index READ index NOTIFY valueChanged)
    /// What is shown while nothing usable is stored, for a key whose readers parse it by their own rule and so
    /// have no fallback in the table.
    Q_PROPERTY(QVariant shownWhenMissing READ shownWhenMissing WRITE setShownWhenMissing NOTIFY valueChanged)

public:
    explicit PreferenceValue(QObject* parent = nullptr);

    SettingsPreferences* store() const { return m_store; }
    void setStore(SettingsPreferences* store);
    QString key() const { return m_key; }
    void setKey(const QString& key);
    QVariant value() const;
    bool stored() const;
    QVariantList choices() const { return m_choices; }
    void setChoices(const QVariantList& choices);
    int index() const;
    QVariant shownWhenMissing() const { return m_shownWhenMissing; }
    void setShownWhenMissing(const QVariant& value);

    Q_INVOKABLE void set(const QVariant& value);
    /// Stores the choice at that position.
    Q_INVOKABLE void choose(int index);

signals:
    void storeChanged();
    void keyChanged();
    void valueChanged();
    void choicesChanged();

private:
    QVariant storedValue() const;
    QVariant fallback() const;

    QPointer<SettingsPreferences> m_store;
    QMetaObject::Connection m_connection;
    QString m_key;
    std::optional<PreferenceKey> m_type;
    QVariantList m_choices;
    QVariant m_shownWhenMissing;
};

}  // namespace skerrow
