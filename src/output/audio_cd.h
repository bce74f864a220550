#pragma once

#include <string>
#include <vector>

namespace kavro {

class TSong;
class UserDialogs;

// The files beside a conversion batch NAME.bat (any extension) that turn the folder of copies
// into an audio CD on this platform: NAME.sh, which converts the copies with kavro-conv (made
// executable), and NAME.cue, the disc's cue sheet. names are the rows' files in the folder
// (TargetNames). Their errors go untold, as the batch's do.
void WriteAudioCdFiles(const std::string& batchName, const std::vector<TSong*>& selection,
                       const std::vector<std::string>& names);

// True when the selection fits on a 74-minute audio CD, or the user, warned that it does not,
// chooses to go on.
bool DiscLengthAccepted(UserDialogs& dialogs, const std::vector<TSong*>& selection);

} // namespace kavro
