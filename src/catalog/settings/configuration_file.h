#pragma once

#include "catalog/core/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace kavro {

inline constexpr const char* ConfigurationSection = "KAVRO";
// The integrated loudness that "Even Loudness on Audio CDs" brings tracks to, in LUFS.
inline constexpr int EvenLoudnessLufs = -16;

struct ConfigurationPlaces;
class Profile;

// A folder setting (a source path, CopyPath, PlayPath) as the program keeps it: ended by a
// separator, its letters as written. A file system that tells letter case apart would take an
// upper-cased path for another folder.
std::string FolderSetting(std::string_view text);

// The loudness target of the key "Loudness": a number; none for anything else.
std::optional<double> LoudnessSetting(std::string_view text);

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

// Turns the even loudness of audio CDs on (at EvenLoudnessLufs) or off, in settings and in the
// configuration file the setup writes, whose other lines stay. False, with that file's name,
// when it cannot be written.
bool WriteEvenLoudness(const ConfigurationPlaces& places, Settings& settings, bool on,
                       std::string& fileName);

} // namespace kavro
