// The benchmark's MP3 files, made with lame from steady tones: a quiet and a loud one, one that
// turns loud part-way, and two loud tracks that follow each other in the selection.
#pragma once

#include "temp_folder.h"

#include <string>
#include <vector>

namespace kavro::bench {

class ToneFiles {
public:
    // Rows in the selection, in this order: Next on the quiet track plays the loud one.
    enum Row { Quiet, Loud, Split, First, Second };
    static constexpr int SplitAt = 10;          // seconds of quiet before the loud part
    static constexpr double TrackSeconds = 3.0; // First and Second
    static constexpr double LongSeconds = 20.0; // the others

    ToneFiles(); // made() says whether lame made them all
    bool made() const { return made_; }
    const std::vector<std::string>& Selection() const { return files_; }
    const std::string& operator[](Row row) const { return files_[row]; }

private:
    TempFolder folder_;
    std::vector<std::string> files_;
    bool made_ = false;
};

} // namespace kavro::bench
