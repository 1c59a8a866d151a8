/*
 * Gathers contrast, motion and light preference from two sources and funnels both into `apply`,
 * which updates the base class and so emits `changed`. GIO settings are read synchronously in the
 * constructor; the portal is asked afterwards and answers through the event loop. Each key the
 * portal answers is recorded, and later GIO changes of that key are dropped. Contrast and colour
 * scheme each have two keys, so their last values are kept per source and combined.
 */
#include "Skerrow/Platform/DisplayOptions.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <vector>

// GIO names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace skerrow {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

// These names serve twice: as GSettings schema IDs and as the portal's namespaces.
const QString a11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");

struct Setting {
    QString group;
    QString key;
};
// One table drives both sources: GIO watches the three GNOME entries, the portal is asked for all
// five. A new entry also needs a branch in `apply`, which ignores keys it does not know.
const Setting watched[] = {
    {a11yGroup, QStringLiteral("high-contrast")},      {interfaceGroup, QStringLiteral("enable-animations")},
    {interfaceGroup, QStringLiteral("color-scheme")},  {appearanceGroup, QStringLiteral("contrast")},
    {appearanceGroup, QStringLiteral("color-scheme")},
};

/// Older portals wrap the value in a second variant.
QVariant unwrapped(QVariant value)
{
    // The exact type is checked as well as convertibility, so the loop stops at the first plain
    // value. A 1 wrapped twice takes two rounds and comes out as 1.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

DisplayOptions::DisplayOptions(QObject* parent) : QObject(parent) {}

void DisplayOptions::setIncreaseContrast(bool on)
{
    // An equal value returns early, so `changed` means a real change. The sources often repeat a
    // value, as when the portal confirms what GIO already read.
    if (m_increaseContrast == on) return;
    m_increaseContrast = on;
    emit changed();
}

void DisplayOptions::setReduceMotion(bool on)
{
    if (m_reduceMotion == on) return;
    m_reduceMotion = on;
    emit changed();
}

void DisplayOptions::setReduceTransparency(bool on)
{
    if (m_reduceTransparency == on) return;
    m_reduceTransparency = on;
    emit changed();
}

void DisplayOptions::setPreferLight(bool on)
{
    if (m_preferLight == on) return;
    m_preferLight = on;
    emit changed();
}

/// The GNOME settings we watch, each with its change handler; GIO delivers the changes on the main thread's
/// GLib context, which Qt's event loop runs.
struct DesktopDisplayOptions::GnomeSettings {
    // GIO holds a raw pointer to this as the handler's data, so it lives on the heap and keeps its
    // address when the vector grows.
    struct Watch {
        DesktopDisplayOptions* owner;
        QString group;
        QString key;
        GSettings* settings = nullptr;
        gulong handler = 0;
    };
    std::vector<std::unique_ptr<Watch>> watches;

    ~GnomeSettings()
    {
        for (const auto& watch : watches) {
            // The handler goes before the reference: if something else still held the settings
            // object, a later change would otherwise reach a freed `Watch`.
            g_signal_handler_disconnect(watch->settings, watch->handler);
            g_object_unref(watch->settings);
        }
    }

    static void changed(GSettings* settings, const char* key, gpointer data)
    {
        auto* watch = static_cast<Watch*>(data);
        // This returns a reference of our own, released at the end. Values that are neither
        // boolean nor string are ignored.
        GVariant* value = g_settings_get_value(settings, key);
        if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
            watch->owner->gnomeSettingChanged(watch->group, watch->key, bool(g_variant_get_boolean(value)));
        } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
            // An enumeration's value, such as the colour scheme's.
            watch->owner->gnomeSettingChanged(watch->group, watch->key,
                                              QString::fromUtf8(g_variant_get_string(value, nullptr)));
        }
        g_variant_unref(value);
    }

    /// Watches `group`/`key` when this machine has that schema and key; a missing schema would abort GIO.
    void watch(DesktopDisplayOptions* owner, const QString& group, const QString& key)
    {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (!source) return;
        const QByteArray schemaID = group.toUtf8();
        const QByteArray keyName = key.toUtf8();
        // TRUE searches the parent sources too, not just the first one. The schema found is a
        // reference, released once the key has been checked.
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaID.constData(), TRUE);
        if (!schema) return;
        const bool known = g_settings_schema_has_key(schema, keyName.constData());
        g_settings_schema_unref(schema);
        // Reading a key the schema lacks would abort the process just as a missing schema would.
        if (!known) return;

        auto added = std::make_unique<Watch>(Watch{owner, group, key});
        added->settings = g_settings_new(schemaID.constData());
        // GIO reports a key's changes only once it was read with a handler connected: connect, then read.
        added->handler = g_signal_connect(added->settings, ("changed::" + keyName).constData(),
                                          G_CALLBACK(&GnomeSettings::changed), added.get());
        // The handler is called by hand for this first read, so the starting value takes the same
        // path as every later change.
        changed(added->settings, keyName.constData(), added.get());
        watches.push_back(std::move(added));
    }
};

DesktopDisplayOptions::DesktopDisplayOptions(QDBusConnection bus, QObject* parent)
    : DisplayOptions(parent), m_bus(std::move(bus)), m_gnome(std::make_unique<GnomeSettings>())
{
    for (const auto& setting : watched) {
        // The appearance namespace is the portal's own, not a GNOME schema.
        if (setting.group != appearanceGroup) m_gnome->watch(this, setting.group, setting.key);
    }
    // Comes after the GIO reads, so the options already hold GNOME's values when the constructor
    // returns; the portal's replies correct them later.
    askPortal();
}

// Defined here because `GnomeSettings` is incomplete in the header, where the unique_ptr could not
// delete it.
DesktopDisplayOptions::~DesktopDisplayOptions() = default;

void DesktopDisplayOptions::apply(const QString& group, const QString& key, const QVariant& value)
{
    if (group == a11yGroup && key == QLatin1String("high-contrast")) {
        // The two contrast branches only store their value and fall through to the end, where
        // either source alone is enough: GNOME on with the portal at 0 still gives increased
        // contrast.
        m_gnomeHighContrast = value.toBool();
    } else if (group == appearanceGroup && key == QLatin1String("contrast")) {
        m_portalHighContrast = value.toUInt() == 1;
    } else if (group == interfaceGroup && key == QLatin1String("enable-animations")) {
        // The key says whether animations are on, so the option is its opposite.
        setReduceMotion(!value.toBool());
        return;
    } else if (group == interfaceGroup && key == QLatin1String("color-scheme")) {
        m_gnomeLight = value.toString() == QLatin1String("prefer-light");
        // GNOME's value counts only while the portal is silent. With "prefer-light" here and a
        // portal answer of 1 (dark), the result stays false.
        setPreferLight(m_portalLight.value_or(m_gnomeLight));
        return;
    } else if (group == appearanceGroup && key == QLatin1String("color-scheme")) {
        // 0 no preference, 1 dark, 2 light; the portal's answer stands above GNOME's key, which it reads itself.
        m_portalLight = value.toUInt() == 2;
        setPreferLight(*m_portalLight);
        return;
    } else {
        return;
    }
    setIncreaseContrast(m_gnomeHighContrast || m_portalHighContrast);
}

void DesktopDisplayOptions::gnomeSettingChanged(const QString& group, const QString& key, const QVariant& value)
{
    // Portal values call `apply` directly and never meet this check.
    if (m_portalKeys.contains(group + QLatin1Char('/') + key)) return;
    apply(group, key, value);
}

void DesktopDisplayOptions::portalSettingChanged(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    // A signal without group, key and value is dropped before the arguments are indexed.
    if (arguments.size() < 3) return;
    apply(arguments[0].toString(), arguments[1].toString(), unwrapped(arguments[2]));
}

void DesktopDisplayOptions::askPortal()
{
    if (!m_bus.isConnected()) return;
    // Only a portal that already runs: asking for its owner never starts one through bus activation.
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                               QStringLiteral("/org/freedesktop/DBus"),
                                               QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    call << portalService;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QString> owner = *finished;
        // No owner means no running portal: nothing is subscribed and GIO remains the only source.
        if (owner.isError() || owner.value().isEmpty()) return;
        readPortal(owner.value());
    });
}

// Subscribes before reading, so a change made between the two is not lost. Calls go to the owner's
// unique connection name, the same one the signal is matched against.
void DesktopDisplayOptions::readPortal(const QString& owner)
{
    // The signal is taken only from the portal's own connection.
    m_bus.connect(owner, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(portalSettingChanged(QDBusMessage)));
    for (const auto& setting : watched) {
        auto call = QDBusMessage::createMethodCall(owner, portalPath, portalInterface, QStringLiteral("Read"));
        call.setAutoStartService(false);
        call << setting.group << setting.key;
        // The watcher is a child of this object, so if the object is destroyed first, the reply is
        // dropped with it and the callback never runs on a dead object.
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, setting](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusMessage reply = finished->reply();
            // A key the portal does not know comes back as an error; it is not recorded, so GIO
            // keeps speaking for it.
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
            m_portalKeys.insert(setting.group + QLatin1Char('/') + setting.key);
            apply(setting.group, setting.key, unwrapped(reply.arguments().constFirst()));
        });
    }
}

}  // namespace skerrow
