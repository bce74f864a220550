// kavro-conv: converts an MP3 file into the WAV file of an audio CD track.
#include "conv/conversion.h"
#include "conv/decoded_audio.h"

#include <cstdio>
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
                "      --help     display this help and exit\n"
                "      --version  output version information and exit\n"
                "\n"
                "OUTPUT appears only when the conversion succeeds; until then it is a temporary\n"
                "file beside it, and an existing OUTPUT stays as it was.\n"
                "Exit status is 0 on success, 1 when the input cannot be converted or the output\n"
                "cannot be written.\n",
                Program);
}

// Gives the exit status back, so that main can report and leave in one return. The message goes to
// standard error, apart from what --help and --version print.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", Program,
                 message.c_str(), Program);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    // Turns false at the first "--", after which every argument is an operand: "-- -a.mp3 b.wav"
    // names the input "-a.mp3". A second "--" is then an operand too.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "--help") {
            // Acts at once: arguments to its right are not looked at, while a bad option to its
            // left has already ended the run.
            PrintHelp();
            return 0;
        } else if (options && argument == "--version") {
            std::printf("%s (Kavro) %s\n", Program, KAVRO_VERSION);
            return 0;
        } else if (options && argument.starts_with("--")) {
            // Has to come before the single-dash test, which would match as well and report
            // "--foo" as the invalid option '-'.
            return UsageError("unrecognized option '" + std::string(argument) + "'");
        } else if (options && argument.size() > 1 && argument.starts_with('-')) {
            // Names the first letter only: "-abc" reports 'a'. A lone "-" fails the size test and
            // becomes an operand.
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

    // Set up only once the arguments are accepted, so that help and usage errors do not depend on
    // the decoder library.
    kavro::DecoderLibrary library;
    if (!library.ready()) {
        std::fprintf(stderr, "%s: the decoder library cannot be set up\n", Program);
        return 1;
    }
    kavro::ConversionError error;
    if (!kavro::ConvertToCdAudio(library, operands[0], operands[1], error)) {
        std::fprintf(stderr, "%s: %s: %s\n", Program, error.file.c_str(), error.reason.c_str());
        return 1;
    }
    return 0;
}
