#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kavro {

struct Settings;
class TSong;
class UserDialogs;

// The tracks an audio CD can hold.
inline constexpr std::size_t MaxDiscTracks = 99;

// The files beside a conversion batch NAME.bat (any extension) that turn the folder of copies
// into an audio CD on this platform: NAME.sh, which converts the copies with kavro-conv (made
// executable; with the even loudness of the settings when they ask for it), and NAME.cue and
// NAME.toc, which describe the disc of the first MaxDiscTracks rows with their names. names are
// the rows' files in the folder (TargetNames). Their errors go untold, as the batch's do.
void WriteAudioCdFiles(const std::string& batchName, const std::vector<TSong*>& selection,
                       const std::vector<std::string>& names, const Settings& settings);

// True when the selection makes one audio CD, or the user, warned that it holds more than
// MaxDiscTracks rows or that those do not fit on a 74-minute CD, chooses to go on.
bool DiscAccepted(UserDialogs& dialogs, const std::vector<TSong*>& selection);

} // namespace kavro
