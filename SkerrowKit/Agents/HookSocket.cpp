#include "SkerrowKit/Agents/HookSocket.h"

namespace skerrow::HookSocket {

std::string directory(const UserFolders& home) { return home.dataFolder(); }

std::string path(const UserFolders& home) { return directory(home) + "/hook.sock"; }

}  // namespace skerrow::HookSocket
