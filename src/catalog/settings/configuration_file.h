#pragma once

#include "catalog/core/settings.h"

#include <string>
#include <string_view>

namespace kavro {

inline constexpr const char* ConfigurationSection = "KAVRO";

struct ConfigurationPlaces;
class Profile;

// A folder setting (a source path, CopyPath, PlayPath) as the program keeps it: ended by a
// separator, its letters as written. A file system that tells letter case apart would take an
// upper-cased path for another folder.
std::string FolderSetting(std::string_view text);

// Reads KAVRO.INI where places find it into settings and the catalogue file name ("List").
// Answers whether source path 1 is set.
bool ReadConfiguration(const ConfigurationPlaces& places, Settings& settings,
                       std::string& catalogueFileName);
bool ReadConfiguration(const Profile& profile, Settings& settings, std::string& catalogueFileName);

// Puts the source paths 1 to SourcePathCount, CopyPath, PlayPath and Player into the file in
// place of the source paths it held; its other lines stay as they are.
void WriteConfiguration(const Settings& settings, Profile& profile);
// The same into the configuration file the setup writes. False, with that file's name, when
// it cannot be written; the file is then left as it was.
bool WriteConfiguration(const ConfigurationPlaces& places, const Settings& settings,
                        std::string& fileName);
// Makes the catalogue the one the next start opens ("List"), in the same file and the same way.
bool WriteCatalogueSetting(const ConfigurationPlaces& places, const std::string& catalogue,
                           std::string& fileName);

} // namespace kavro
