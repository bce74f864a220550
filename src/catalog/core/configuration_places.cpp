#include "catalog/core/configuration_places.h"

#include "catalog/core/settings.h"
#include "catalog/core/text.h"
#include "platform/files.h"
#include "platform/user_folders.h"

namespace kavro {

ConfigurationPlaces ConfigurationPlaces::OfThisProgram() {
    return {ProgramFolder(), UserConfigurationFolder()};
}

std::string ConfigurationPlaces::find(const std::string& name) const {
    const std::string besideProgram = programFolder + name;
    const std::string users = userFolder + name;
    if (FilePresent(besideProgram) && (CanReplaceFile(besideProgram) || !FilePresent(users)))
        return besideProgram;
    if (FilePresent(users))
        return users;
    // A new file goes beside the program only where the settings are kept there: an installed
    // program's folder is no user's, even when root may write it.
    const std::string settingsBesideProgram = programFolder + ConfigurationFileName;
    return FilePresent(settingsBesideProgram) && CanReplaceFile(settingsBesideProgram)
               ? besideProgram
               : users;
}

std::string ConfigurationPlaces::fileToRead() const {
    return find(ConfigurationFileName);
}

std::string ConfigurationPlaces::fileToWrite() const {
    const std::string read = fileToRead();
    // Differs from the file read only when that one cannot be replaced.
    return CanReplaceFile(read) ? read : userFolder + ConfigurationFileName;
}

} // namespace kavro
