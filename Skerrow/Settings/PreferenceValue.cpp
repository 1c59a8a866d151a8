#include "Skerrow/Settings/PreferenceValue.h"

#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Support/Preferences.h"

#include <cmath>

namespace skerrow {
namespace {

enum class Kind { boolean, number, text, other };

Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return Kind::boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return Kind::number;
    case QMetaType::QString: return Kind::text;
    default: return Kind::other;
    }
}

bool isWhole(const QVariant& value) { return value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float; }

}  // namespace

SettingsPreferences::SettingsPreferences(PreferencesStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    connect(&m_store, &PreferencesStore::changed, this, &SettingsPreferences::changed);
}

PreferenceValue::PreferenceValue(QObject* parent) : QObject(parent) {}

void PreferenceValue::setStore(SettingsPreferences* store)
{
    if (m_store == store) return;
    disconnect(m_connection);
    m_store = store;
    if (m_store) {
        m_connection = connect(m_store, &SettingsPreferences::changed, this, [this](const QStringList& keys) {
            if (keys.contains(m_key)) emit valueChanged();
        });
    }
    emit storeChanged();
    emit valueChanged();
}

void PreferenceValue::setKey(const QString& key)
{
    if (m_key == key) return;
    m_key = key;
    emit keyChanged();
    emit valueChanged();
}

void PreferenceValue::setFallback(const QVariant& fallback)
{
    if (m_fallback == fallback) return;
    m_fallback = fallback;
    emit fallbackChanged();
    emit valueChanged();
}

QVariant PreferenceValue::storedValue() const
{
    if (!m_store || m_key.isEmpty()) return {};
    const Preferences& preferences = m_store->store().preferences();
    const std::string key = m_key.toStdString();
    switch (kindOf(m_fallback)) {
    case Kind::boolean:
        if (const auto on = preferences.boolean(key)) return *on;
        return {};
    case Kind::number:
        if (const auto number = preferences.number(key)) {
            if (isWhole(m_fallback) && std::isfinite(*number) && *number == std::trunc(*number) &&
                std::abs(*number) < 9e15) {
                return static_cast<qlonglong>(*number);
            }
            return *number;
        }
        return {};
    case Kind::text:
        if (const auto text = preferences.string(key)) return QString::fromStdString(*text);
        return {};
    case Kind::other: return {};
    }
    return {};
}

QVariant PreferenceValue::value() const
{
    const QVariant stored = storedValue();
    return stored.isValid() ? stored : m_fallback;
}

bool PreferenceValue::stored() const { return storedValue().isValid(); }

void PreferenceValue::set(const QVariant& value)
{
    if (!m_store || m_key.isEmpty()) return;
    Preferences& preferences = m_store->store().preferences();
    const std::string key = m_key.toStdString();
    switch (kindOf(m_fallback)) {
    case Kind::boolean: preferences.set(key, value.toBool()); break;
    case Kind::number:
        if (isWhole(m_fallback)) preferences.set(key, value.toLongLong());
        else preferences.set(key, value.toDouble());
        break;
    case Kind::text: preferences.set(key, value.toString().toStdString()); break;
    case Kind::other: break;
    }
}

void PreferenceValue::setChoices(const QVariantList& choices)
{
    if (m_choices == choices) return;
    m_choices = choices;
    emit choicesChanged();
    emit valueChanged();
}

void PreferenceValue::choose(int index)
{
    if (index >= 0 && index < m_choices.size()) set(m_choices[index]);
}

int PreferenceValue::index() const
{
    const QVariant current = value();
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        const QVariant& choice = m_choices[i];
        if (kindOf(current) == Kind::number && kindOf(choice) == Kind::number) {
            if (current.toDouble() == choice.toDouble()) return static_cast<int>(i);
        } else if (choice == current) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace skerrow
