/*
 * Checks the report that copyDiagnosticsReport puts on the clipboard: its fixed first and last
 * lines, the values passed in, and the home folder shortened to a tilde.
 */
#include "Skerrow/Settings/DiagnosticsCopy.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace skerrow;

TEST(DiagnosticsCopy, theReportReplacesTheClipboardWithoutTheHomeFolder)
{
    test::TempHome home;
    const MemoryPreferences defaults;
    // If the report were added to the old text, the startsWith check below would fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    copyDiagnosticsReport(defaults, "tab=home cwd=" + home.path().string() + "/projeto", "software (no OpenGL context)",
                          home.path().string());

    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Brimlet diagnostics\nApp: ")));
    // Twenty-six breaks make 27 lines, the last one without a break; a line added to the report
    // changes this number.
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 26);
    EXPECT_TRUE(copied.contains(QStringLiteral("\nRenderer: software (no OpenGL context)\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("Island: tab=home cwd=~/projeto")));
    EXPECT_FALSE(copied.contains(QString::fromStdString(home.path().string())));
    EXPECT_TRUE(copied.endsWith(QStringLiteral("Log: none (the app keeps no log file)")));
}
