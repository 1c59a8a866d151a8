#include "SkerrowKit/Support/Preferences.h"

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Json.h"

#include <cerrno>
#include <ctime>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

constexpr const char* dataTag = "$data";

}  // namespace

void Preferences::set(std::string_view key, nlohmann::json value) { apply({{std::string(key), std::move(value)}}); }

void Preferences::remove(std::string_view key) { apply({{std::string(key), std::nullopt}}); }

void Preferences::apply(const PreferenceBatch& batch)
{
    const auto changed = store(batch);
    if (!changed.empty()) notify(changed);
}

std::optional<bool> Preferences::boolean(std::string_view key) const
{
    const auto value = object(key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<double> Preferences::number(std::string_view key) const
{
    const auto value = object(key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<std::string> Preferences::string(std::string_view key) const
{
    const auto value = object(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::vector<std::uint8_t>> Preferences::data(std::string_view key) const
{
    const auto value = object(key);
    if (!value || !value->is_object() || value->size() != 1 || !value->contains(dataTag)) return std::nullopt;
    const auto& encoded = (*value)[dataTag];
    if (!encoded.is_string()) return std::nullopt;
    return Base64::decode(encoded.get<std::string>());
}

nlohmann::json Preferences::dataValue(const std::vector<std::uint8_t>& bytes)
{
    return nlohmann::json{{dataTag, Base64::encode(bytes)}};
}

int Preferences::observe(Observer observer)
{
    const int token = m_nextToken++;
    m_observers.emplace(token, std::move(observer));
    return token;
}

void Preferences::unobserve(int token) { m_observers.erase(token); }

void Preferences::notify(const std::vector<std::string>& changedKeys) const
{
    // A copy: an observer may unobserve itself while being called.
    const auto observers = m_observers;
    for (const auto& [token, observer] : observers) observer(changedKeys);
}

MemoryPreferences::MemoryPreferences(nlohmann::json values)
{
    if (values.is_object()) m_values = std::move(values);
}

std::optional<nlohmann::json> MemoryPreferences::object(std::string_view key) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end()) return std::nullopt;
    return *found;
}

std::vector<std::string> MemoryPreferences::keys() const
{
    std::vector<std::string> out;
    for (const auto& [key, value] : m_values.items()) out.push_back(key);
    return out;
}

std::vector<std::string> MemoryPreferences::store(const PreferenceBatch& batch)
{
    std::vector<std::string> changed;
    for (const auto& [key, value] : batch) {
        const auto found = m_values.find(key);
        if (!value) {
            if (found == m_values.end()) continue;
            m_values.erase(found);
        } else {
            if (found != m_values.end() && *found == *value) continue;
            m_values[key] = *value;
        }
        changed.push_back(key);
    }
    return changed;
}

JsonFilePreferences::JsonFilePreferences(std::string path) : m_path(std::move(path))
{
    m_values = load();
}

JsonFilePreferences::Stamp JsonFilePreferences::currentStamp() const
{
    struct stat info {};
    if (::stat(m_path.c_str(), &info) != 0) return Stamp{};
    return Stamp{static_cast<long long>(info.st_ino), static_cast<long long>(info.st_size),
                 static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

nlohmann::json JsonFilePreferences::load()
{
    m_stamp = currentStamp();
    const FileRead file = readWholeFile(m_path);
    if (!file.exists) return nlohmann::json::object();
    if (file.readable) {
        if (auto values = parseJSONObject(file.bytes)) return *values;
    }
    // Keep what the user had under another name; the store starts empty.
    const std::string stamp = backupStamp(Date{static_cast<double>(std::time(nullptr))});
    for (int counter = 1; counter < 1000; ++counter) {
        std::string aside = m_path + ".corrupt-" + stamp + (counter > 1 ? "-" + std::to_string(counter) : "");
        if (::access(aside.c_str(), F_OK) == 0) continue;
        if (::rename(m_path.c_str(), aside.c_str()) == 0) m_setAside = aside;
        break;
    }
    m_stamp = currentStamp();
    return nlohmann::json::object();
}

bool JsonFilePreferences::reloadIfChanged()
{
    if (currentStamp() == m_stamp) return false;
    nlohmann::json fresh = load();
    std::set<std::string> keys;
    for (const auto& [key, value] : m_values.items()) keys.insert(key);
    for (const auto& [key, value] : fresh.items()) keys.insert(key);
    std::vector<std::string> changed;
    for (const auto& key : keys) {
        const auto before = m_values.find(key);
        const auto after = fresh.find(key);
        const bool same = (before == m_values.end()) == (after == fresh.end()) &&
                          (before == m_values.end() || *before == *after);
        if (!same) changed.push_back(key);
    }
    m_values = std::move(fresh);
    if (!changed.empty()) notify(changed);
    return !changed.empty();
}

std::vector<std::string> JsonFilePreferences::store(const PreferenceBatch& batch)
{
    auto changed = MemoryPreferences::store(batch);
    if (changed.empty()) return changed;
    const std::string folder = m_path.substr(0, m_path.rfind('/'));
    FileError error = createFolder(folder, 0700);
    if (!error) error = writeFileAtomically(m_path, prettyJSON(m_values) + "\n", 0600);
    m_lastWriteError = error.message;
    m_stamp = currentStamp();
    return changed;
}

}  // namespace skerrow
