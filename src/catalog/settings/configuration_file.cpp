#include "catalog/settings/configuration_file.h"

#include "catalog/core/configuration_places.h"
#include "catalog/core/text.h"
#include "catalog/settings/profile.h"
#include "platform/files.h"
#include "platform/user_folders.h"

#include <algorithm>
#include <functional>

namespace kavro {
namespace {

constexpr std::size_t MaxProfileValue = 1023;

std::string Value(const Profile& profile, const std::string& key) {
    return CutText(profile.read(ConfigurationSection, key), MaxProfileValue);
}

// Paths are kept whole: a shortened path names another folder.
std::string PathSetting(const Profile& profile, const std::string& key) {
    return FolderSetting(Value(profile, key));
}

std::string SourcePathKey(int n) {
    return n == 1 ? "CD" : "CD" + NumberText(n);
}

// Changes the configuration file the setup writes. A new file of the user's own starts as a
// copy of the one read, so nothing in it is lost.
bool ChangeConfiguration(const ConfigurationPlaces& places,
                         const std::function<void(Profile&)>& change, std::string& fileName) {
    fileName = places.fileToWrite();
    Profile profile = Profile::Load(FilePresent(fileName) ? fileName : places.fileToRead());
    change(profile);
    std::string error;
    return MakeFolders(FolderOfPath(fileName), error) && profile.save(fileName, error);
}

} // namespace

std::string FolderSetting(std::string_view text) {
    return WithSlash(text);
}

bool ReadConfiguration(const ConfigurationPlaces& places, Settings& settings,
                       std::string& catalogueFileName) {
    return ReadConfiguration(Profile::Load(places.fileToRead()), settings, catalogueFileName);
}

bool ReadConfiguration(const Profile& profile, Settings& settings, std::string& catalogueFileName) {
    settings.SourcePaths[1] = PathSetting(profile, SourcePathKey(1));
    settings.SourcePathCount = 1;
    while (settings.SourcePathCount < Settings::MaxSourcePaths) {
        const int n = settings.SourcePathCount + 1;
        settings.SourcePaths[std::size_t(n)] = PathSetting(profile, SourcePathKey(n));
        if (settings.SourcePaths[std::size_t(n)].empty())
            break;
        settings.SourcePathCount = n;
    }
    settings.CopyPath = PathSetting(profile, "CopyPath");
    settings.PlayPath = PathSetting(profile, "PlayPath");
    settings.Player = Value(profile, "Player");
    // Catalogue names are kept in full: a shortened name would open or write another file.
    catalogueFileName = Value(profile, "List");
    return !settings.SourcePaths[1].empty();
}

void WriteConfiguration(const Settings& settings, Profile& profile) {
    profile.remove(ConfigurationSection, "CD");
    // There is no key CD1, but a file edited by hand may hold one.
    for (int n = 1; n <= Settings::MaxSourcePaths; ++n)
        profile.remove(ConfigurationSection, "CD" + NumberText(n));
    // "CD" always holds entry 1: with no source path left it keeps the former first one.
    profile.write(ConfigurationSection, SourcePathKey(1), settings.SourcePaths[1]);
    for (int n = 2; n <= std::min(settings.SourcePathCount, Settings::MaxSourcePaths); ++n)
        profile.write(ConfigurationSection, SourcePathKey(n), settings.SourcePaths[std::size_t(n)]);
    profile.write(ConfigurationSection, "CopyPath", settings.CopyPath);
    profile.write(ConfigurationSection, "PlayPath", settings.PlayPath);
    profile.write(ConfigurationSection, "Player", settings.Player);
}

bool WriteConfiguration(const ConfigurationPlaces& places, const Settings& settings,
                        std::string& fileName) {
    return ChangeConfiguration(
        places, [&](Profile& profile) { WriteConfiguration(settings, profile); }, fileName);
}

bool WriteCatalogueSetting(const ConfigurationPlaces& places, const std::string& catalogue,
                           std::string& fileName) {
    return ChangeConfiguration(
        places, [&](Profile& profile) { profile.write(ConfigurationSection, "List", catalogue); },
        fileName);
}

} // namespace kavro
