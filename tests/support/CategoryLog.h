#pragma once

#include <QMutex>
#include <QtMessageHandler>

#include <string>
#include <vector>

namespace skerrow::test {

/// The lines one logging category writes while it lives, in order; every message still reaches the handler that
/// was in place before. One at a time.
class CategoryLog {
public:
    explicit CategoryLog(std::string category);
    ~CategoryLog();
    CategoryLog(const CategoryLog&) = delete;
    CategoryLog& operator=(const CategoryLog&) = delete;

    std::vector<std::string> lines() const;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static inline CategoryLog* instance = nullptr;
    const std::string m_category;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_lock;
    std::vector<std::string> m_lines;
};

}  // namespace skerrow::test
