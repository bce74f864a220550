#pragma once

#include "catalog/core/locator.h"
#include "platform/folders.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kavro {

class AppState;
class ImportDialogs;
class TImportInfo;
class TMPEGPlayer;
struct ImportMemory;

// One import run: scans a folder tree for MP3 files and, folder by folder, lets the user turn
// them into catalogue tracks filed under one CD ID, measured with the player.
class ImportScan {
public:
    // The CD ID, the root and whether sub-folders are scanned are the source dialog's.
    ImportScan(AppState& state, ImportDialogs& dialogs, TMPEGPlayer& player, ImportMemory& memory,
               const TImportInfo& source);

    // The whole scan from the import root, which the locator tries first meanwhile.
    void Run();
    bool Aborted() const { return aborted_; }

    // Files whose path below the root a catalogue line cannot hold, in the order met.
    int LeftOutCount() const { return leftOutCount_; }
    const std::vector<std::string>& FirstLeftOut() const { return firstLeftOut_; }
    std::string LeftOutText() const; // the notice naming them
    // MP3 files met, imported or left out.
    int FoundCount() const { return foundCount_; }
    // Tracks added without their size or play time: their CD was not found, or the user
    // cancelled before they were measured.
    int UnmeasuredCount() const { return unmeasuredCount_; }
    // Tracks added without their play time whose file was there but could not be decoded.
    int UndecodedCount() const { return undecodedCount_; }

    // One folder (a native path) at a path below the root ("" or ending in a backslash):
    // its MP3 files are offered, then, if asked, its sub-folders are scanned.
    void ScanImportFolder(const std::string& folder, const std::string& relativePath,
                          bool storable);
    // The import tracks dialog for one folder's MP3 files; the accepted rows become tracks.
    void ImportFolderBatch(const std::string& folder, const std::string& relativePath,
                           const std::vector<std::string>& fileNames);

private:
    void addTracks(const std::string& folder, const std::string& relativePath,
                   const std::vector<std::string>& rows);
    void leaveOut(std::string path);

    AppState& state_;
    ImportDialogs& dialogs_;
    TMPEGPlayer& player_;
    ImportMemory& memory_;
    std::string cdid_;
    std::string root_;
    bool subDirs_;
    bool aborted_ = false;
    std::set<FileIdentity> scanned_; // folders met
    int leftOutCount_ = 0;
    std::vector<std::string> firstLeftOut_;
    int foundCount_ = 0;
    int unmeasuredCount_ = 0;
    int undecodedCount_ = 0;
    GivenUpCDs givenUp_;
};

// The final message's lines on the tracks an import could not measure: those not found, and
// those found that could not be decoded.
std::string UnmeasuredText(int count);
std::string UndecodedText(int count);

// The command "Import new Tracks" (F12); the files of each folder are measured under a
// progress window.
void ImportNewTracks(AppState& state, ImportDialogs& dialogs, TMPEGPlayer& player,
                     ImportMemory& memory);

} // namespace kavro
