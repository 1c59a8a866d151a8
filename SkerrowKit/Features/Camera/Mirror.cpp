/*
 * Maps the camera permission to the mirror's face and builds photo file names, first from the date
 * alone, then with a number added to that name.
 */
#include "SkerrowKit/Features/Camera/Mirror.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::Mirror {

Screen screen(Access access)
{
    switch (access) {
    case Access::notDetermined: return Screen::explain;
    case Access::granted: return Screen::live;
    case Access::denied: return Screen::denied;
    }
    return Screen::denied;
}

std::string photoFileName(Date date, const Calendar& calendar)
{
    // A date the calendar cannot break down is named as the first second of 1970, so a name still
    // comes back.
    const auto wall = calendar.components(date).value_or(Calendar::Components{1970, 1, 1, 0, 0, 0});
    return formatted("Skerrow-%04d-%02d-%02d %02d.%02d.%02d.jpg",
                     {wall.year, wall.month, wall.day, wall.hour, wall.minute, wall.second});
}

std::string numberedPhotoName(const std::string& name, int number)
{
    // The number goes before the extension: "a.jpg" with 2 gives "a 2.jpg". Pass the unnumbered
    // name each time, since "a 2.jpg" with 3 gives "a 2 3.jpg".
    const std::string extension = ".jpg";
    const bool hasExtension = name.size() >= extension.size() && name.ends_with(extension);
    const std::string stem = hasExtension ? name.substr(0, name.size() - extension.size()) : name;
    return stem + " " + std::to_string(number) + (hasExtension ? extension : "");
}

}  // namespace skerrow::Mirror
