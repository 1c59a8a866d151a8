#include "Skerrow/Platform/TerminalFocus.h"

#include "SkerrowKit/Support/Localization.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <sys/stat.h>

namespace skerrow::TerminalFocus {

std::optional<std::string> bringToFront(const TerminalJump::Target& target)
{
    const TerminalJump::Action action = TerminalJump::action(target);
    if (const auto* open = std::get_if<TerminalJump::OpenURL>(&action)) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(open->url)));
        return std::nullopt;
    }
    // A terminal that was closed takes its device with it.
    if (const auto tty = target.tty ? TerminalJump::validTTY(*target.tty) : std::nullopt) {
        struct stat info {};
        if (::stat(tty->c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) {
            return L("O terminal desta sessão não está mais aberto.");
        }
    }
    return std::nullopt;
}

}  // namespace skerrow::TerminalFocus
