/*
 * Installs one static function as Qt's message handler, which reaches the live object through
 * `instance`, keeps the text of messages whose category matches exactly and passes each one on.
 */
#include "tests/support/CategoryLog.h"

#include <QString>

#include <string_view>

namespace skerrow::test {

CategoryLog::CategoryLog(std::string category) : m_category(std::move(category))
{
    // Set before the handler goes in, since `record` neither keeps nor forwards a message that
    // finds no instance.
    instance = this;
    m_previous = qInstallMessageHandler(record);
}

CategoryLog::~CategoryLog()
{
    qInstallMessageHandler(m_previous);
    instance = nullptr;
}

std::vector<std::string> CategoryLog::lines() const
{
    QMutexLocker lock(&m_lock);
    return m_lines;
}

void CategoryLog::record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (instance && context.category && std::string_view(context.category) == instance->m_category) {
        QMutexLocker lock(&instance->m_lock);
        instance->m_lines.push_back(message.toStdString());
    }
    if (instance && instance->m_previous) instance->m_previous(type, context, message);
}

}  // namespace skerrow::test
