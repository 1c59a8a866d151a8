#pragma once

#include "SkerrowKit/Support/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

struct FileRead;

/// Several writes applied together: a value to store, or nothing to remove the key.
using PreferenceBatch = std::map<std::string, std::optional<nlohmann::json>>;

/// The user's preferences: typed values under text keys. A value keeps its type (a Bool stays distinct from the
/// text "true" and from the number 1), because many rules fall back when a stored value has the wrong type.
/// Data is stored as the tagged object {"$data": "<base64>"}.
class Preferences {
public:
    using Observer = std::function<void(const std::vector<std::string>& changedKeys)>;

    virtual ~Preferences() = default;

    /// The stored value, of whatever type; nothing when the key is not set.
    virtual std::optional<nlohmann::json> object(std::string_view key) const = 0;
    virtual std::vector<std::string> keys() const = 0;

    void set(std::string_view key, nlohmann::json value);
    void remove(std::string_view key);
    /// Applies every write at once and announces them in one notification.
    void apply(const PreferenceBatch& batch);

    /// Typed reads: nothing when the key is unset or holds another type.
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<double> number(std::string_view key) const;
    std::optional<std::string> string(std::string_view key) const;
    std::optional<std::vector<std::uint8_t>> data(std::string_view key) const;

    static nlohmann::json dataValue(const std::vector<std::uint8_t>& bytes);

    /// Called after every write with the keys whose values changed. Returns a token for `unobserve`.
    int observe(Observer observer);
    void unobserve(int token);

protected:
    /// Stores the batch; returns the keys whose values changed.
    virtual std::vector<std::string> store(const PreferenceBatch& batch) = 0;
    void notify(const std::vector<std::string>& changedKeys) const;

private:
    std::map<int, Observer> m_observers;
    int m_nextToken = 1;
};

/// Preferences held in memory only: the store of tests and previews.
class MemoryPreferences : public Preferences {
public:
    MemoryPreferences() = default;
    explicit MemoryPreferences(nlohmann::json values);

    std::optional<nlohmann::json> object(std::string_view key) const override;
    std::vector<std::string> keys() const override;

protected:
    std::vector<std::string> store(const PreferenceBatch& batch) override;

    nlohmann::json m_values = nlohmann::json::object();
};

/// Preferences kept in one JSON file, written atomically with mode 0600 after every change. Another program may
/// edit the file meanwhile, also in place, so a read can meet it half written: a file that is not a JSON object
/// keeps the current values until it has stayed the same from one read to the next. Then it is set aside under a
/// ".corrupt-<stamp>" name and the current values are written in its place; nothing is deleted.
class JsonFilePreferences : public MemoryPreferences {
public:
    /// What `reload` found.
    enum class Reload {
        unchanged,  ///< the file is as the store last read or wrote it
        loaded,  ///< its values are the store's now (a missing file holds none)
        unsettled,  ///< it changed while being read, or is newly invalid: read again after a quiet time
        setAside,  ///< it stayed invalid and was dealt with (see `onSetAside`)
    };
    /// A file that stayed invalid: where it was set aside, or why it could not be (then it stays as it is and
    /// nothing is written over it).
    struct SetAside {
        std::string path;
        std::string failure;
        /// It could not be read at all (its mode, or no regular file), rather than read and found no JSON object.
        bool unreadable = false;
    };

    /// Reads the file; an invalid one leaves the store empty until `reload` finds it settled.
    explicit JsonFilePreferences(std::string path);

    const std::string& path() const { return m_path; }
    /// The reason of the last failed write, empty after a good one.
    const std::string& lastWriteError() const { return m_lastWriteError; }

    /// Whether the file may differ from what the store last read or wrote, so that `reload` has work.
    bool outOfDate() const;
    /// Reads the file again after another program changed it, and announces the keys that differ. The caller
    /// calls it once the file has been quiet for a while, and again after a while when it answers `unsettled`.
    Reload reload();

    /// Told of every file that stayed invalid.
    std::function<void(const SetAside&)> onSetAside;

protected:
    /// Takes in an outside change not read yet before writing, so that the write does not undo it.
    std::vector<std::string> store(const PreferenceBatch& batch) override;

private:
    using Stamp = FileStamp;
    struct Snapshot;
    Stamp currentStamp() const;
    Snapshot snapshot() const;
    /// Keeps the invalid file under another name; false when it could not.
    bool keepAside(const FileRead& file);
    /// Writes the values over the file as last read or written; false, writing nothing, when another writer
    /// replaced it meanwhile.
    bool save();

    std::string m_path;
    std::string m_lastWriteError;
    Stamp m_stamp;  ///< the file as the store last read or wrote it
    std::optional<Stamp> m_invalid;  ///< an invalid file not set aside yet, as the last read left it
};

}  // namespace skerrow
