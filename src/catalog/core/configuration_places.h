#pragma once

#include <string>

namespace kavro {

inline constexpr const char* ConfigurationFileName = "KAVRO.INI";

// Where the program keeps KAVRO.INI and finds a catalogue given by a bare name: beside the
// program, as it always has, or in the user's configuration folder when the program is
// installed where its user may not write.
struct ConfigurationPlaces {
    std::string programFolder; // native folders with a trailing slash
    std::string userFolder;

    // ProgramFolder and the user's configuration folder.
    static ConfigurationPlaces OfThisProgram();

    // A file beside the program when it is there, unless that one cannot be written and the
    // user keeps their own copy; else the user's file when it is there; else where a new file
    // would be written: beside the program when a writable KAVRO.INI is there, else the user's
    // folder.
    std::string find(const std::string& name) const;
    // The configuration file to read, and the one the setup writes: the file read when it can
    // be replaced, otherwise the user's own, which then starts as a copy of it.
    std::string fileToRead() const;
    std::string fileToWrite() const;
};

} // namespace kavro
