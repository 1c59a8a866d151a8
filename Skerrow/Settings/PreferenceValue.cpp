/*
 * Ties one stored preference to one control. The key is looked up in the table of preference keys,
 * and the type found there decides how a value is read, which fallback stands in for it and how a
 * new value is written. An invalid QVariant means "nothing usable" throughout, which is how
 * reading falls through to the fallback. Writes emit nothing here: valueChanged follows when the
 * store reports the key as changed, so a store and a known key must be set before reads and writes
 * have any effect.
 */
#include "Skerrow/Settings/PreferenceValue.h"

#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>

#include <cmath>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(settingsLog, "com.vardel.brimlet.settings")

bool isNumber(const QVariant& value)
{
    // A bool is left out on purpose of the comparison by number in index(), which uses this test
    // for both sides.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

}  // namespace

SettingsPreferences::SettingsPreferences(PreferencesStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    connect(&m_store, &PreferencesStore::changed, this, &SettingsPreferences::changed);
}

PreferenceValue::PreferenceValue(QObject* parent) : QObject(parent) {}

void PreferenceValue::setStore(SettingsPreferences* store)
{
    if (m_store == store) return;
    // Without this the old store would go on reporting changes. On the first call the connection
    // is still empty and disconnecting it does nothing.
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
    m_type = PreferenceKeys::find(m_key.toStdString());
    // An unknown key leaves m_type empty, which makes every later read and write a no-op. An empty
    // key gets no warning.
    if (!m_type && !m_key.isEmpty()) qCWarning(settingsLog, "no preference key \"%s\"", qPrintable(m_key));
    emit keyChanged();
    emit valueChanged();
}

QVariant PreferenceValue::storedValue() const
{
    if (!m_store || !m_type) return {};
    const Preferences& preferences = m_store->store().preferences();
    const std::string key = m_key.toStdString();
    switch (m_type->type) {
    case PreferenceType::boolean:
        if (const auto on = preferences.boolean(key)) return *on;
        return {};
    case PreferenceType::number:
    case PreferenceType::wholeNumber:
        if (const auto number = preferences.number(key)) {
            // Keeps whole numbers whole: 3.0 becomes 3, while 2.5 stays a double. The limit 9e15
            // lies just under 2^53 (about 9.007e15), so the double is exact and the cast cannot
            // overflow; infinity and NaN stay doubles too.
            if (m_type->type == PreferenceType::wholeNumber && std::isfinite(*number) &&
                *number == std::trunc(*number) && std::abs(*number) < 9e15) {
                return static_cast<qlonglong>(*number);
            }
            return *number;
        }
        return {};
    case PreferenceType::text:
        if (const auto text = preferences.string(key)) return QString::fromStdString(*text);
        return {};
    case PreferenceType::data:
    case PreferenceType::structured: return {};
    }
    return {};
}

QVariant PreferenceValue::fallback() const
{
    if (!m_type) return {};
    // The table has no fallback for this key, so the page's own value is shown.
    if (std::holds_alternative<std::monostate>(m_type->fallback)) return m_shownWhenMissing;
    if (const bool* on = std::get_if<bool>(&m_type->fallback)) return *on;
    if (const double* number = std::get_if<double>(&m_type->fallback)) {
        if (m_type->type == PreferenceType::wholeNumber) return static_cast<qlonglong>(*number);
        return *number;
    }
    if (const auto* text = std::get_if<std::string_view>(&m_type->fallback)) {
        return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
    }
    return {};
}

QVariant PreferenceValue::value() const
{
    const QVariant stored = storedValue();
    // Tests validity, not truth: a stored false wins over a fallback of true.
    return stored.isValid() ? stored : fallback();
}

bool PreferenceValue::stored() const { return storedValue().isValid(); }

void PreferenceValue::set(const QVariant& value)
{
    if (!m_store || !m_type) return;
    Preferences& preferences = m_store->store().preferences();
    const std::string key = m_key.toStdString();
    switch (m_type->type) {
    case PreferenceType::boolean: preferences.set(key, value.toBool()); break;
    case PreferenceType::number: preferences.set(key, value.toDouble()); break;
    case PreferenceType::wholeNumber: preferences.set(key, value.toLongLong()); break;
    case PreferenceType::text: preferences.set(key, value.toString().toStdString()); break;
    case PreferenceType::data:
    case PreferenceType::structured: break;
    }
}

void PreferenceValue::setChoices(const QVariantList& choices)
{
    if (m_choices == choices) return;
    m_choices = choices;
    emit choicesChanged();
    // index depends on the choices but notifies through valueChanged.
    emit valueChanged();
}

void PreferenceValue::setShownWhenMissing(const QVariant& value)
{
    if (m_shownWhenMissing == value) return;
    m_shownWhenMissing = value;
    emit valueChanged();
}

void PreferenceValue::choose(int index)
{
    // A picker's -1 for "no selection" ends here and stores nothing.
    if (index >= 0 && index < m_choices.size()) set(m_choices[index]);
}

int PreferenceValue::index() const
{
    const QVariant current = value();
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        const QVariant& choice = m_choices[i];
        // Compares across number types: a stored 30 read as qlonglong matches a choice of 30.0.
        // With duplicate choices the first position wins.
        if (isNumber(current) && isNumber(choice)) {
            if (current.toDouble() == choice.toDouble()) return static_cast<int>(i);
        } else if (choice == current) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace skerrow
