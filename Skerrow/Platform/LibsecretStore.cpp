/*
 * Reads, writes and deletes secrets through libsecret's synchronous calls, each operation opening
 * the service afresh under the store's lock. It then searches for items with the service and
 * account, keeping the unlocked ones and noting whether any were locked. A locked match makes
 * write and remove give up before they change anything, while read needs just one unlocked item.
 * GLib references are held in smart pointers with matching release functions, and error details
 * are freed, so the returned status alone carries the outcome.
 */
#include "Skerrow/Platform/LibsecretStore.h"

#include "Skerrow/Platform/SecretLibrary.h"

#include <QLoggingCategory>

#include <memory>
#include <vector>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(secretLog, "com.vardel.brimlet.keyring")

const SecretSchema schema = {
    "com.vardel.brimlet.Secret",
    // Items stored by other tools under the same service and account are ours too.
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const SecretLibrary& libsecret() { return SecretLibrary::get(); }

// Lets unique_ptr own one GObject reference. It takes over an existing reference and adds none, so
// only a result the caller owns may be put in.
template <typename T>
struct ObjectRelease {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using Object = std::unique_ptr<T, ObjectRelease<T>>;

/// Errors are not shown: the status says all the caller acts on.
void discard(GError* error)
{
    if (error) g_error_free(error);
}

struct TableRelease {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

struct ValueRelease {
    void operator()(SecretValue* value) const { libsecret().value_unref(value); }
};
using Value = std::unique_ptr<SecretValue, ValueRelease>;

/// A connection to the Secret Service with its transfer session open; nothing when the session bus or the
/// service cannot be reached.
Object<SecretService> openService()
{
    // GLib wants this null at each call that may set it; it still is at the second use, because
    // the first call succeeded.
    GError* error = nullptr;
    // The process's one session-bus connection, which libsecret uses too: the app must not quit when the bus
    // goes, as GLib would do by default.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        discard(error);
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    const bool closed = g_dbus_connection_is_closed(bus);
    g_object_unref(bus);
    if (closed) return nullptr;
    // Only a reachable bus is worth the library.
    if (!libsecret().error.empty()) {
        qCWarning(secretLog, "%s", libsecret().error.c_str());
        return nullptr;
    }
    SecretService* service = libsecret().service_open_sync(libsecret().service_get_type(), nullptr,
                                                           SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service) {
        discard(error);
        return nullptr;
    }
    return Object<SecretService>(service);
}

// The variadic list of names and values must end in nullptr, and the names must be those of the
// schema.
std::unique_ptr<GHashTable, TableRelease> attributes(const SecretName& name)
{
    return std::unique_ptr<GHashTable, TableRelease>(libsecret().attributes_build(
        &schema, "service", name.service.c_str(), "account", name.account.c_str(), nullptr));
}

// The defaults describe a failed search: check succeeded before taking an empty list to mean that
// nothing is stored.
struct Search {
    bool succeeded = false;
    std::vector<Object<SecretItem>> unlocked;
    bool anyLocked = false;
};

/// The items under the name, without unlocking any.
Search search(SecretService* service, const SecretName& name, bool loadSecrets)
{
    GError* error = nullptr;
    const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL |
                                                      (loadSecrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
    // The temporary attribute table lives until the end of this statement, so it outlasts the
    // call.
    GList* items = libsecret().service_search_sync(service, &schema, attributes(name).get(), flags, nullptr, &error);
    Search result;
    if (error) {
        discard(error);
        g_list_free_full(items, g_object_unref);
        return result;
    }
    result.succeeded = true;
    // Each item's reference moves to result.unlocked or is dropped here, so the list's cells alone
    // are freed afterwards; g_list_free_full would release the items a second time.
    for (GList* item = items; item; item = item->next) {
        auto* secretItem = static_cast<SecretItem*>(item->data);
        if (libsecret().item_get_locked(secretItem)) {
            result.anyLocked = true;
            g_object_unref(secretItem);
        } else {
            result.unlocked.emplace_back(secretItem);
        }
    }
    g_list_free(items);
    return result;
}

// The size is passed along, so the secret needs no terminating zero.
Value textValue(std::string_view secret)
{
    return Value(libsecret().value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
}

}  // namespace

SecretStore::Lookup LibsecretStore::read(const SecretName& name)
{
    const std::lock_guard lock(m_lock);
    const auto service = openService();
    if (!service) return {Status::unavailable, {}};
    const auto found = search(service.get(), name, true);
    if (!found.succeeded) return {Status::failed, {}};
    // One unlocked item is enough even when others are locked. With none unlocked, a locked match
    // means unavailable, since the secret may be there, and no match at all means notFound.
    if (found.unlocked.empty()) return {found.anyLocked ? Status::unavailable : Status::notFound, {}};
    const Value value(libsecret().item_get_secret(found.unlocked.front().get()));
    if (!value) return {Status::failed, {}};
    gsize length = 0;
    const gchar* bytes = libsecret().value_get(value.get(), &length);
    // The bytes belong to value, so they are copied into the string before value is released.
    return {Status::ok, std::string(bytes, length)};
}

SecretStore::Status LibsecretStore::write(const SecretName& name, std::string_view secret)
{
    const std::lock_guard lock(m_lock);
    const auto service = openService();
    if (!service) return Status::unavailable;
    const auto found = search(service.get(), name, false);
    if (!found.succeeded) return Status::failed;
    // A locked duplicate would keep its old secret, so nothing is written while there is one.
    if (found.anyLocked) return Status::unavailable;
    const Value value = textValue(secret);
    GError* error = nullptr;
    if (!found.unlocked.empty()) {
        // Every match gets the new secret, because read takes whichever comes first. A failure
        // partway leaves the earlier ones already changed.
        for (const auto& item : found.unlocked) {
            if (!libsecret().item_set_secret_sync(item.get(), value.get(), nullptr, &error)) {
                discard(error);
                return Status::failed;
            }
        }
        return Status::ok;
    }
    // A new item goes into the default keyring, which must be there and open: making or opening one would ask.
    const Object<SecretCollection> collection(libsecret().collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    discard(error);
    if (!collection || libsecret().collection_get_locked(collection.get())) return Status::unavailable;
    const std::string label = "Brimlet: " + name.service;
    // discard freed the error but could not clear this pointer, and the next call must be given
    // null.
    error = nullptr;
    SecretItem* item = libsecret().item_create_sync(collection.get(), &schema, attributes(name).get(), label.c_str(),
                                                    value.get(), SECRET_ITEM_CREATE_NONE, nullptr, &error);
    if (!item) {
        discard(error);
        return Status::failed;
    }
    g_object_unref(item);
    return Status::ok;
}

SecretStore::Status LibsecretStore::remove(const SecretName& name)
{
    const std::lock_guard lock(m_lock);
    const auto service = openService();
    if (!service) return Status::unavailable;
    const auto found = search(service.get(), name, false);
    if (!found.succeeded) return Status::failed;
    if (found.anyLocked) return Status::unavailable;
    if (found.unlocked.empty()) return Status::notFound;
    // Duplicates go too, or read would still find a secret. When one deletion fails, those before
    // it stay deleted.
    for (const auto& item : found.unlocked) {
        GError* error = nullptr;
        if (!libsecret().item_delete_sync(item.get(), nullptr, &error)) {
            discard(error);
            return Status::failed;
        }
    }
    return Status::ok;
}

}  // namespace skerrow
