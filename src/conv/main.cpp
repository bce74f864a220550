// kavro-conv: converts an MP3 file into the WAV file of an audio CD track.
#include "conv/conversion.h"
#include "conv/decoded_audio.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* Program = "kavro-conv";

void PrintHelp() {
    std::printf("Usage: %s [OPTION]... INPUT.mp3 OUTPUT.wav\n"
                "Convert an MPEG audio file (MP3) into a WAV file in the format of an audio CD:\n"
                "44,100 Hz, 16-bit, stereo. Another sampling rate is resampled, mono is put on\n"
                "both channels, and the audio ends with silence up to a whole CD sector (588\n"
                "sample frames), so that every track starts on a sector of the disc.\n"
                "\n"
                "      --loudness=LUFS  bring the track to this integrated loudness (EBU R128),\n"
                "                       from -70 to 0, such as -16; its true peak is kept at\n"
                "                       or below -1 dBTP, by less gain where needed (there is\n"
                "                       no limiter); without it the samples are the decoder's\n"
                "      --help           display this help and exit\n"
                "      --version        output version information and exit\n"
                "\n"
                "OUTPUT appears only when the conversion succeeds; until then it is a temporary\n"
                "file beside it, and an existing OUTPUT stays as it was.\n"
                "Exit status is 0 on success, 1 when the input cannot be converted or the output\n"
                "cannot be written.\n",
                Program);
}

// Returns the exit status, so that main can end with the call itself; it is the same 1 as for a
// failed conversion.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", Program,
                 message.c_str(), Program);
    return 1;
}

// A loudness target: a number of LUFS from -70 (the meter's floor) to 0.
std::optional<double> LoudnessTarget(std::string_view text) {
    // strtod needs a terminated string, which a view does not promise.
    const std::string number(text);
    char* end = nullptr;
    const double lufs = std::strtod(number.c_str(), &end);
    // An empty text is tested by itself, since strtod leaves end on its terminator and answers 0,
    // which is in range. Trailing characters, as in -16dB, leave end before the terminator. The
    // range is written as a negated test so that nan, which strtod accepts, is refused too.
    if (number.empty() || *end != '\0' || !(lufs >= -70 && lufs <= 0))
        return std::nullopt;
    return lufs;
}

} // namespace

// Reads the whole command line before the decoder library is set up, so a usage error costs
// nothing and touches no file. Options and operands may be mixed in any order.
int main(int argc, char** argv) {
    std::vector<std::string> operands;
    bool options = true;
    std::optional<double> loudness;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // After the first -- every argument is an operand, also a second --, so a file whose name
        // begins with a dash can be given.
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "--help") {
            // Answers at once: operands are not required and later arguments are not looked at,
            // though a wrong option before this one has already ended the program.
            PrintHelp();
            return 0;
        } else if (options && argument == "--version") {
            std::printf("%s (Kavro) %s\n", Program, KAVRO_VERSION);
            return 0;
        } else if (options && argument.starts_with("--loudness=")) {
            // Cuts the 11 characters of the option's name, so --loudness=-16 leaves -16. When the
            // option is repeated the last value counts, but each one must be valid.
            const std::string_view value = argument.substr(std::string_view("--loudness=").size());
            loudness = LoudnessTarget(value);
            if (!loudness)
                return UsageError("invalid loudness '" + std::string(value) +
                                  "': give LUFS from -70 to 0, such as -16");
        } else if (options && argument.starts_with("--")) {
            // Must be tested before the single dash below, which would report --foo as the invalid
            // option '-'. A --loudness without its equals sign ends here as well.
            return UsageError("unrecognized option '" + std::string(argument) + "'");
        } else if (options && argument.size() > 1 && argument.starts_with('-')) {
            // Only the first letter is named, x for -xyz. A lone dash is one character long and so
            // becomes an operand, an ordinary file name.
            return UsageError("invalid option -- '" + std::string(argument.substr(1, 1)) + "'");
        } else {
            operands.emplace_back(argument);
        }
    }
    if (operands.size() < 2)
        return UsageError(operands.empty() ? "missing operand"
                                           : "missing operand after '" + operands[0] + "'");
    if (operands.size() > 2)
        return UsageError("extra operand '" + operands[2] + "'");

    // Lives until main returns, so the library stays set up for the whole conversion and is
    // released on either way out.
    kavro::DecoderLibrary library;
    if (!library.ready()) {
        std::fprintf(stderr, "%s: the decoder library cannot be set up\n", Program);
        return 1;
    }
    kavro::ConversionError error;
    if (!kavro::ConvertToCdAudio(library, operands[0], operands[1], loudness, error)) {
        std::fprintf(stderr, "%s: %s: %s\n", Program, error.file.c_str(), error.reason.c_str());
        return 1;
    }
    return 0;
}
