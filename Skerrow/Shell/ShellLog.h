#pragma once

#include <QLoggingCategory>

namespace skerrow {

/// The delegate's log, shared by its source files.
Q_DECLARE_LOGGING_CATEGORY(shellLog)

}  // namespace skerrow
