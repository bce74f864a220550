/*
 * Makes test catalogues and filter texts from generators with fixed seeds, so that with one
 * standard library the same arguments give the same text on each run. GenerateCatalogue writes two
 * header lines, then the originals artist by artist, keeping some of them in memory, and last the
 * copies, which are varied from those kept. The originals draw from one generator in turn, so a
 * draw added or moved changes the tracks after it.
 */
#include "generated_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kavro::bench {
namespace {

// Adds whole syllables of two or three letters until the drawn length is reached, so a word may
// run over by up to two: a target of 3 met by "ka" and "don" gives five letters. minLength has to
// be at least 1, as the first letter is then made a capital.
std::string Word(std::mt19937& random, int minLength, int maxLength) {
    static const char* syllables[] = {"ka", "ro", "mi", "la", "ne", "to", "su", "ra", "vi", "don",
                                      "el", "ar", "mo", "ti", "gu", "be", "sa", "no", "re", "li"};
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> pick(0, 19);
    std::string word;
    const int target = length(random);
    while (static_cast<int>(word.size()) < target)
        word += syllables[pick(random)];
    word[0] = static_cast<char>(word[0] - 32);
    return word;
}

std::string Name(std::mt19937& random, int words, int minLength, int maxLength) {
    std::string name;
    for (int i = 0; i < words; ++i)
        name += (i ? " " : "") + Word(random, minLength, maxLength);
    return name;
}

struct Track {
    std::string cd, artist, album, track;
    int seconds, size, number;
};

void Write(std::ofstream& out, const Track& t) {
    char head[64];
    std::snprintf(head, sizeof head, "%-10s; %02d:%02d; %08d; ", t.cd.c_str(), t.seconds / 60,
                  t.seconds % 60, t.size);
    std::string names = t.artist + "; " + t.album + "; " + t.track + "; ";
    // After a head of 29 characters the names are padded to 85, so the path starts at offset 114;
    // longer names are not cut but push the path to the right.
    names.resize(std::max<std::size_t>(names.size(), 85), ' ');
    char number[8];
    std::snprintf(number, sizeof number, "%02d ", t.number);
    std::string path = t.artist + "\\" + t.album + "\\" + number + t.track + ".MP3";
    for (char& c : path)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    out << head << names << path << "\r\n";
}

// The same recording as another rip names it.
Track CopyOf(Track t, std::mt19937& random, int copy) {
    t.cd = "CMP" + std::to_string(1000 + copy / 150);
    // Set before the switch may put the artist in capitals, so the album keeps the original
    // spelling.
    t.album = "Best Of " + t.artist;
    t.number = copy % 150 % 99 + 1;
    switch (random() % 3) {
    case 0:
        for (char& c : t.artist)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        break;
    case 1:
        t.track += "!";
        break;
    default:
        std::replace(t.track.begin(), t.track.end(), ' ', '-');
    }
    t.seconds += static_cast<int>(random() % 3) - 1;
    t.size += 4096;
    return t;
}

} // namespace

void GenerateCatalogue(const std::string& file, int tracks, int copiesEvery) {
    std::mt19937 random(42);
    std::ofstream out(file, std::ios::binary);
    out << std::string(134, 'h') << "\r\n" << std::string(209, '-') << "\r\n";
    std::uniform_int_distribution<int> words(1, 3), trackWords(1, 4), seconds(90, 420),
        size(1500000, 9000000);
    // With 1,000 tracks and one copy in 10, 900 are originals, of which 90 are kept (n = 0, 10,
    // ... 890); the 100 copies go through those 90 and begin again at the first.
    const int originals = copiesEvery > 0 ? tracks - tracks / copiesEvery : tracks;
    std::vector<Track> copied;
    int n = 0;
    while (n < originals) {
        const std::string artist = Name(random, words(random), 3, 8);
        // Fixed at the artist's first track, so that an artist stays on one CD: the one starting
        // at n = 144 is on CD1000 up to n = 179.
        const std::string cd = "CD" + std::to_string(1000 + n / 150);
        for (int album = 0; album < 3 && n < originals; ++album) {
            const std::string albumName = Name(random, words(random), 3, 8);
            for (int t = 1; t <= 12 && n < originals; ++t, ++n) {
                Track track{cd,
                            artist,
                            albumName,
                            Name(random, trackWords(random), 3, 7),
                            seconds(random),
                            size(random),
                            t};
                Write(out, track);
                if (copiesEvery > 0 && n % copiesEvery == 0)
                    copied.push_back(std::move(track));
            }
        }
    }
    std::mt19937 copyRandom(7);
    for (int copy = 0; n < tracks; ++copy, ++n)
        Write(out,
              CopyOf(copied[static_cast<std::size_t>(copy) % copied.size()], copyRandom, copy));
}

std::string PastedWords(int words, int longest) {
    std::mt19937 random(11);
    // Letters are drawn as int, as the standard allows no char type for this distribution.
    std::uniform_int_distribution<int> length(1, longest), letter('a', 'z');
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i > 0)
            text += ' ';
        for (int n = length(random); n > 0; --n)
            text += static_cast<char>(letter(random));
    }
    return text;
}

} // namespace kavro::bench
