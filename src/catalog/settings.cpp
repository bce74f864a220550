/*
 * Fills the settings and the catalogue file name from the configuration file in the program
 * folder. Values are cut to fixed lengths, and folder values are also upper-cased and given a
 * closing slash. The answer tells whether source path 1 is set.
 */
#include "catalog/settings.h"

#include "catalog/profile.h"
#include "catalog/text.h"

namespace kavro {
namespace {

constexpr std::size_t MaxSetting = 80;
constexpr std::size_t MaxProfileValue = 1023;

std::string Value(const Profile& profile, const std::string& key) {
    return CutText(profile.read(ConfigurationSection, key), MaxProfileValue);
}

std::string PathSetting(const Profile& profile, const std::string& key) {
    return CutText(UpperText(WithSlash(CutText(Value(profile, key)))), MaxSetting);
}

} // namespace

bool ReadConfiguration(Settings& settings, std::string& catalogueFileName) {
    return ReadConfiguration(Profile::Load(ProgramFolder() + ConfigurationFileName), settings,
                             catalogueFileName);
}

bool ReadConfiguration(const Profile& profile, Settings& settings, std::string& catalogueFileName) {
    settings.SourcePaths[1] = PathSetting(profile, "CD");
    settings.SourcePathCount = 1;
    // Source paths are read up to the first empty one. With CD, CD2 and CD4 set but no CD3, the
    // count is 2 and CD4 is never read. Entry 0 is not touched here.
    while (settings.SourcePathCount < Settings::MaxSourcePaths) {
        const int n = settings.SourcePathCount + 1;
        settings.SourcePaths[std::size_t(n)] = PathSetting(profile, "CD" + NumberText(n));
        if (settings.SourcePaths[std::size_t(n)].empty())
            break;
        settings.SourcePathCount = n;
    }
    settings.CopyPath = PathSetting(profile, "CopyPath");
    settings.PlayPath = PathSetting(profile, "PlayPath");
    settings.Player = CutText(Value(profile, "Player"), MaxSetting);
    // Catalogue names are kept in full: a shortened name would open or write another file.
    catalogueFileName = Value(profile, "List");
    return !settings.SourcePaths[1].empty();
}

} // namespace kavro
