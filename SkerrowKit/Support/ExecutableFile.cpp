/*
 * Checks for a runnable regular file; the type test rejects folders, which can pass X_OK too.
 */
#include "SkerrowKit/Support/ExecutableFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace skerrow
