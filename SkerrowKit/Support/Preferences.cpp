/*
 * Funnels every write into a batch for the virtual `store`, then tells the observers which keys it
 * reports as changed. The memory store compares the batch with `m_values`; the file store builds
 * on it, first taking in the file if its stamp moved, then writing only if the file still carries
 * `m_stamp`. That stamp ties `m_values` to one version of the file, while `m_invalid` remembers a
 * version that could not be used. `reload` works on the same state for outside edits and notifies
 * by itself, as no `apply` surrounds it.
 */
#include "SkerrowKit/Support/Preferences.h"

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Json.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

constexpr const char* dataTag = "$data";
/// Writes tried while another program keeps replacing the file.
constexpr int maxWriteAttempts = 4;

/// The values a file holds: none when it is missing, nothing when it is no JSON object.
std::optional<nlohmann::json> valuesIn(const FileRead& file)
{
    // A file deleted by another program therefore clears the store at the next read, while an
    // unreadable one leaves the values alone.
    if (!file.exists) return nlohmann::json::object();
    if (!file.readable) return std::nullopt;
    return parseJSONObject(file.bytes);
}

/// The keys whose values differ between two objects, sorted.
std::vector<std::string> changedKeys(const nlohmann::json& before, const nlohmann::json& after)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : before.items()) keys.insert(key);
    for (const auto& [key, value] : after.items()) keys.insert(key);
    std::vector<std::string> changed;
    for (const auto& key : keys) {
        const auto was = before.find(key);
        const auto is = after.find(key);
        // A key on one side only makes the first half false; the values are dereferenced only when
        // both sides have the key.
        const bool same = (was == before.end()) == (is == after.end()) && (was == before.end() || *was == *is);
        if (!same) changed.push_back(key);
    }
    return changed;
}

}  // namespace

void Preferences::set(std::string_view key, nlohmann::json value) { apply({{std::string(key), std::move(value)}}); }

void Preferences::remove(std::string_view key) { apply({{std::string(key), std::nullopt}}); }

void Preferences::apply(const PreferenceBatch& batch)
{
    // Storing comes first, so observers already read the new values. With a file behind the store,
    // the keys may include some outside the batch that another program changed.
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
    // Integers pass as well: a stored 3 reads as 3.0.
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
    // The tag must be the only member, so an ordinary object that merely contains "$data" among
    // others is not taken for data.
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
    // Tokens only grow, so an old one cannot remove a later observer, and the map's order calls
    // observers in the order they registered.
    const int token = m_nextToken++;
    m_observers.emplace(token, std::move(observer));
    return token;
}

void Preferences::unobserve(int token) { m_observers.erase(token); }

void Preferences::notify(const std::vector<std::string>& changedKeys) const
{
    // A copy: an observer may unobserve itself while being called.
    const auto observers = m_observers;
    // An observer removed by another during this round is still called, and one added meanwhile
    // waits for the next.
    for (const auto& [token, observer] : observers) observer(changedKeys);
}

MemoryPreferences::MemoryPreferences(nlohmann::json values)
{
    // Anything but an object is ignored, since the lookups by key need `m_values` to be one.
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
            // Numbers compare by value: writing 1 over 1.0 changes nothing and keeps the old
            // value, while true over 1 is a change.
            if (found != m_values.end() && *found == *value) continue;
            m_values[key] = *value;
        }
        changed.push_back(key);
    }
    return changed;
}

/// The file's content with its stamps before and after the read.
struct JsonFilePreferences::Snapshot {
    FileRead file;
    Stamp before;
    Stamp after;
};

JsonFilePreferences::JsonFilePreferences(std::string path) : m_path(std::move(path))
{
    const Snapshot now = snapshot();
    if (auto values = valuesIn(now.file)) {
        m_values = std::move(*values);
        // The stamp from before the read: if the file changed during it, the stamps differ and the
        // file counts as out of date.
        m_stamp = now.before;
    } else {
        m_invalid = now.after;
    }
}

JsonFilePreferences::Stamp JsonFilePreferences::currentStamp() const { return fileStamp(m_path); }

JsonFilePreferences::Snapshot JsonFilePreferences::snapshot() const
{
    Snapshot out;
    // The read must stay between the two stamps; their equality is what tells `reload` that the
    // content belongs to one version.
    out.before = currentStamp();
    out.file = readWholeFile(m_path);
    out.after = currentStamp();
    return out;
}

// A remembered invalid file counts even with an unchanged stamp, so that `reload` comes back to
// judge whether it has settled.
bool JsonFilePreferences::outOfDate() const { return m_invalid || currentStamp() != m_stamp; }

JsonFilePreferences::Reload JsonFilePreferences::reload()
{
    if (!outOfDate()) return Reload::unchanged;
    const Snapshot now = snapshot();
    if (now.before != now.after) return Reload::unsettled;  // written to while we read
    if (auto fresh = valuesIn(now.file)) {
        m_stamp = now.before;
        m_invalid.reset();
        // The comparison needs the old values, so it precedes the move; the notification follows
        // it, so that observers see the new ones.
        const auto changed = changedKeys(m_values, *fresh);
        m_values = std::move(*fresh);
        if (!changed.empty()) notify(changed);
        return Reload::loaded;
    }
    // Invalid and untouched since the last read ended: whoever wrote it is done.
    if (m_invalid == now.before) {
        // `save` replaces only the version named by `m_stamp`, so the invalid one has to be
        // adopted first.
        m_stamp = now.before;
        if (keepAside(now.file)) save();
        return Reload::setAside;
    }
    // First sight of this invalid version: only if the next call finds the same stamp is the file
    // set aside.
    m_invalid = now.after;
    return Reload::unsettled;
}

bool JsonFilePreferences::keepAside(const FileRead& file)
{
    const std::string stamp = backupStamp(Date{static_cast<double>(std::time(nullptr))});
    SetAside report{.path = {}, .failure = {}, .unreadable = !file.readable};
    // Tries the plain name, then "-2", "-3" and so on up to "-999", until a name is taken or an
    // error other than an existing name occurs.
    for (int counter = 1; counter < 1000 && report.path.empty() && report.failure.empty(); ++counter) {
        const std::string aside = m_path + ".corrupt-" + stamp + (counter > 1 ? "-" + std::to_string(counter) : "");
        // A second name for the same file: a writer still holding it open writes on into the copy we keep.
        if (::linkat(AT_FDCWD, m_path.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            report.path = aside;
        } else if (errno != EEXIST) {
            // Where the file system has no links, a copy of what was read serves.
            const FileError error = file.readable ? createFileExclusively(aside, file.bytes, 0600)
                                                  : FileError{"cannot read " + m_path, EACCES};
            // An existing name sets neither text, which sends the loop on to the next number.
            if (!error) report.path = aside;
            else if (error.code != EEXIST) report.failure = error.message;
        }
    }
    if (report.path.empty() && report.failure.empty()) report.failure = "no free name beside " + m_path;
    if (onSetAside) onSetAside(report);
    if (report.path.empty()) return false;
    // Cleared only on success; after a failure a remembered invalid file keeps `outOfDate` true.
    m_invalid.reset();
    return true;
}

bool JsonFilePreferences::save()
{
    const std::string folder = m_path.substr(0, m_path.rfind('/'));
    FileError error = createFolder(folder, 0700);
    FileStamp written;
    if (!error) error = writeFileAtomicallyIfUnchanged(m_path, prettyJSON(m_values) + "\n", 0600, m_stamp, &written);
    // `m_stamp` stays at the older version here, so the next pass of `store` sees the file as out
    // of date and reads it again.
    if (error.code == fileChangedSinceRead) return false;
    // From here the answer is true even if the write failed: it means that no other writer got in
    // between, and the failure is found in `m_lastWriteError`.
    m_lastWriteError = error.message;
    // Our own version, not whatever the file holds by now: another program's write right after ours is read.
    m_stamp = error ? currentStamp() : written;
    return true;
}

std::vector<std::string> JsonFilePreferences::store(const PreferenceBatch& batch)
{
    // Taken before any outside change is read in, so the returned keys cover both that change and
    // the batch.
    const nlohmann::json before = m_values;
    bool keptAside = false;
    // Another program may replace the file while ours is being written: then its version is taken in and the
    // batch applied to it again, so that neither change is lost.
    for (int attempt = 1;; ++attempt) {
        if (outOfDate()) {
            const Snapshot now = snapshot();
            if (auto fresh = valuesIn(now.file)) {
                m_values = std::move(*fresh);
                m_stamp = now.before;
                m_invalid.reset();
            } else {
                m_stamp = now.before;  // the invalid file is the version our write replaces
                // Unlike `reload`, a write does not wait for a second look: an invalid file is set
                // aside at once. If that fails, the batch is applied in memory only and this call
                // leaves the file as it is.
                if (!keepAside(now.file)) {
                    MemoryPreferences::store(batch);
                    m_lastWriteError = now.file.readable
                                           ? "the preferences file is not a JSON object and could not be set aside"
                                           : "the preferences file cannot be read and could not be set aside";
                    return changedKeys(before, m_values);
                }
                keptAside = true;
            }
        }
        // Repeated on each pass because a fresh read replaces `m_values`. If the batch sets a to 1
        // and another program writes {"b": 2} during the save, the second pass reads b, sets a
        // again and saves both.
        MemoryPreferences::store(batch);
        auto changed = changedKeys(before, m_values);
        // No change means no write, except after setting a file aside: the current values must
        // then take the place of the invalid content.
        if ((changed.empty() && !keptAside) || save()) return changed;
        // After the fourth lost race the values stay in memory, and their keys are still returned
        // so that observers hear of them.
        if (attempt == maxWriteAttempts) {
            m_lastWriteError = "the preferences file kept changing while it was written";
            return changed;
        }
    }
}

}  // namespace skerrow
