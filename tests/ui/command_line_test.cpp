/*
 * Checks how the program's command line is read and when a start without a display is refused.
 * Command line cases mostly go through Read, which gives ReadCommandLine two string streams in
 * place of standard output and error and folds the result and both texts into one Answer to
 * compare. No exit code means that the program goes on with the files; 0 stands for a question
 * answered, 1 for an answer that could not be written or a missing display, 2 for misuse. The
 * display cases change the real environment of the test process, so a guard object puts it back
 * after each case.
 */
#include "ui/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace kavro {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// What one command line gives: the exit code, what is printed, the files to open.
struct Answer {
    // Empty when the program is to go on and open its files.
    std::optional<int> exitCode;
    std::string out, err;
    std::vector<std::string> files;
};

Answer Read(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    CommandLine line = ReadCommandLine(arguments, out, err);
    return {line.exitCode, out.str(), err.str(), std::move(line.files)};
}

TEST(CommandLine, HelpPrintsTheUsageAndEndsTheProgram) {
    for (const char* option : {"-h", "--help"}) {
        const Answer answer = Read({option, "rock.lst"});
        EXPECT_EQ(answer.exitCode, 0) << option;
        EXPECT_THAT(answer.out, StartsWith("Usage: kavro [OPTION]... [CATALOGUE.lst]"));
        EXPECT_THAT(answer.out, HasSubstr("--version"));
        EXPECT_THAT(answer.out, HasSubstr("KAVRO.INI"));
        EXPECT_EQ(answer.err, "");
    }
}

TEST(CommandLine, VersionPrintsTheProgramsVersionOnOneLine) {
    for (const char* option : {"-v", "--version"}) {
        const Answer answer = Read({"rock.lst", option});
        EXPECT_EQ(answer.exitCode, 0) << option;
        EXPECT_EQ(answer.out, std::string("kavro ") + KAVRO_VERSION + "\n");
    }
}

// An option the program does not know is never taken for a catalogue: it is told on standard
// error with a pointer to --help, and the program ends with 2, as a command's misuse does.
TEST(CommandLine, AnUnknownOptionIsToldAndEndsWithTwo) {
    const struct {
        std::vector<std::string> arguments;
        const char* told;
    } cases[] = {
        {{"--bogus"}, "kavro: Unknown option 'bogus'.\n"},
        {{"-x"}, "kavro: Unknown option 'x'.\n"},
        {{"rock.lst", "--HELP"}, "kavro: Unknown option 'HELP'.\n"}, // spelt exactly
        {{"--help=all"}, "kavro: Unexpected value after '--help'.\n"},
    };
    // The message is matched by its beginning, as the pointer to --help has to follow it in the
    // same text.
    for (const auto& c : cases) {
        const Answer answer = Read(c.arguments);
        const std::string label = testing::PrintToString(c.arguments);
        EXPECT_EQ(answer.exitCode, 2) << label;
        EXPECT_EQ(answer.out, "") << label;
        EXPECT_THAT(answer.err, StartsWith(c.told)) << label;
        EXPECT_THAT(answer.err, HasSubstr("kavro --help")) << label;
    }
}

TEST(CommandLine, FilesAreLeftToTheProgramAsGiven) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> files;
    } cases[] = {
        {{}, {}},
        {{"rock.lst"}, {"rock.lst"}},
        {{"./-x"}, {"./-x"}},                       // a file really named -x, by its path
        {{"--", "-x", "--help"}, {"-x", "--help"}}, // after "--" every argument is a file
        {{"rock.lst", "mix.m3c"}, {"rock.lst", "mix.m3c"}},
        {{"-"}, {"-"}},
        {{""}, {""}},
        {{"caf\xe9.lst"}, {"caf\xe9.lst"}}, // not UTF-8: its bytes stay
    };
    for (const auto& c : cases) {
        const Answer answer = Read(c.arguments);
        const std::string label = testing::PrintToString(c.arguments);
        EXPECT_EQ(answer.exitCode, std::nullopt) << label;
        EXPECT_EQ(answer.files, c.files) << label;
        EXPECT_EQ(answer.out + answer.err, "") << label;
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        std::ostringstream out, err;
        // With badbit set each write to the stream fails, so the exit code is the one thing left
        // that can tell the caller.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(ReadCommandLine({option}, out, err).exitCode, 1) << option;
    }
}

// The display's variables as one case of the table sets them, restored afterwards.
class DisplayVariables {
public:
    explicit DisplayVariables(const std::vector<std::pair<const char*, const char*>>& values) {
        // All three variables are cleared first, so that the display of the machine running the
        // tests cannot decide a case: the empty case would otherwise find a real DISPLAY.
        for (const char* name : Names) {
            // A variable that was not set gives null and is not saved, so it stays unset
            // afterwards. The value is copied before unsetenv, which may make the pointer from
            // getenv invalid.
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~DisplayVariables() {
        // What the case has set goes first; otherwise a variable that was unset before the case
        // would keep the case's value.
        for (const char* name : Names)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* Names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(CommandLine, WithoutADisplayTheProgramSaysSoInsteadOfAborting) {
    const struct {
        std::vector<std::pair<const char*, const char*>> variables;
        bool refused;
    } cases[] = {
        {{}, true},
        {{{"DISPLAY", ""}}, true},
        {{{"DISPLAY", ":0"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, false},
    };
    for (const auto& c : cases) {
        // The guard needs a name: an unnamed temporary would restore the environment at the end of
        // this statement, before RefuseWithoutDisplay looks at it.
        const DisplayVariables variables(c.variables);
        std::ostringstream err;
        const std::optional<int> refused = RefuseWithoutDisplay(err);
        EXPECT_EQ(refused, c.refused ? std::optional<int>(1) : std::nullopt)
            << testing::PrintToString(c.variables.size());
        EXPECT_EQ(err.str().empty(), !c.refused);
        if (c.refused) {
            EXPECT_THAT(err.str(), StartsWith("kavro: no display"));
            EXPECT_EQ(err.str().find('\n'), err.str().size() - 1); // one line
        }
    }
}

} // namespace
} // namespace kavro
