#pragma once

#include "SkerrowKit/Agents/GitPlace.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

/// The git places (branch and worktree) of the local sessions' folders, on the main thread. A folder's place is
/// read on a thread of the cache's own when it is asked for and missing or older than `lifetime`; the read's
/// result is taken on the main thread.
class GitPlaceCache : public QObject {
    Q_OBJECT

public:
    /// Seconds a folder's place is kept before it is read again.
    static constexpr TimeInterval lifetime = 15;

    /// `clock` dates each place read.
    explicit GitPlaceCache(std::function<Date()> clock, QObject* parent = nullptr);
    ~GitPlaceCache() override;

    /// The kept place of a folder, the previous one while a new one is read; starts a read when it is missing or
    /// old. Nothing for an empty folder.
    std::optional<GitPlace> place(const std::string& cwd, Date now);
    /// Forgets the places of the folders no session works in any more.
    void keepOnly(const std::set<std::string>& folders);

signals:
    /// A read found a place other than the one kept.
    void changed();

private:
    /// Keeps a place just read.
    void keep(const std::string& cwd, std::optional<GitPlace> place);

    const std::function<Date()> m_clock;
    struct Kept {
        std::optional<GitPlace> place;
        Date at;
    };
    std::map<std::string, Kept> m_places;
    std::set<std::string> m_reading;
    /// Declared last: the reads end before what they report to goes.
    QThreadPool m_work;
};

}  // namespace skerrow
