/*
 * Puts the report on the clipboard in one synchronous step: DiagnosticsCollector builds it from
 * the four arguments, and it is converted from UTF-8 as it is set.
 */
#include "Skerrow/Settings/DiagnosticsCopy.h"

#include "SkerrowKit/Config/DiagnosticsCollector.h"

#include <QClipboard>
#include <QGuiApplication>

namespace skerrow {

void copyDiagnosticsReport(const Preferences& defaults, const std::string& islandState, const std::string& renderer,
                           const std::string& home)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(DiagnosticsCollector::report(defaults, islandState, renderer, home)));
}

}  // namespace skerrow
