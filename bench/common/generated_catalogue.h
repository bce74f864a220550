#pragma once

#include <string>

namespace kavro::bench {

// Writes a catalogue file of `tracks` generated tracks: artists of 1-3 words with three albums
// of 12 tracks each, 150 tracks a CD, file names made of the names as on a real CD
// (ARTIST\ALBUM\NN TRACK.MP3). With copiesEvery above 0, one track in that many is a copy of an
// earlier one on another CD, as compilations and second rips hold them: its names in other
// letter case or punctuation, its play time a second off.
void GenerateCatalogue(const std::string& file, int tracks, int copiesEvery = 0);

// A text of `words` words of one to `longest` letters a to z, picked at random, as a user might
// paste into the filter box; words of one letter repeat, longer ones mostly do not.
std::string PastedWords(int words, int longest);

} // namespace kavro::bench
