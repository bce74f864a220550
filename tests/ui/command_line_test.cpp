/*
 * Checks what is settled before the program proper starts: the answers to --help and --version,
 * and the refusal to run without a display. Both functions write to a stream they are given and
 * return an exit code, or no value when the program should carry on. The display cases change the
 * process environment through a guard object, so they see neither each other's variables nor those
 * of the machine.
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

TEST(CommandLine, HelpPrintsTheUsageAndEndsTheProgram) {
    std::ostringstream out;
    EXPECT_EQ(AnswerCommandLine({"--help"}, out), 0);
    EXPECT_THAT(out.str(), StartsWith("Usage: kavro [CATALOGUE]\n"));
    EXPECT_THAT(out.str(), HasSubstr("--version"));
    EXPECT_THAT(out.str(), HasSubstr("KAVRO.INI"));
}

TEST(CommandLine, VersionPrintsTheProgramsVersionOnOneLine) {
    std::ostringstream out;
    // The argument after the option is ignored, and the version alone is printed.
    EXPECT_EQ(AnswerCommandLine({"--version", "rock.lst"}, out), 0);
    EXPECT_EQ(out.str(), std::string("kavro ") + KAVRO_VERSION + "\n");
}

TEST(CommandLine, EveryOtherFirstArgumentIsLeftToTheProgram) {
    const std::vector<std::vector<std::string>> starts = {
        {},
        {"rock.lst"},
        {"./--help"}, // a catalogue really named --help, given by its path
        {"--HELP"},   // options are spelt exactly
        {"--help=all"},
        {"-h"},
        {"rock.lst", "--help"}, // only the first argument is the catalogue or an option
        {""},
    };
    for (const auto& arguments : starts) {
        std::ostringstream out;
        // No value is not the same as 0: a 0 would end the program as successfully answered.
        EXPECT_EQ(AnswerCommandLine(arguments, out), std::nullopt)
            << testing::PrintToString(arguments);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        std::ostringstream out;
        // Makes each write fail, as a full disk would. The exit code has to turn from 0 to 1, or a
        // caller would take the missing text for success.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(AnswerCommandLine({option}, out), 1) << option;
    }
}

// The display's variables as one case of the table sets them, restored afterwards.
class DisplayVariables {
public:
    // All three variables are saved and removed before any is set, so a case that names just one
    // runs without the other two.
    explicit DisplayVariables(const std::vector<std::pair<const char*, const char*>>& values) {
        for (const char* name : Names) {
            // The value is copied into a string before unsetenv, after which the pointer from
            // getenv may no longer be valid. A variable that was not set is not saved.
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~DisplayVariables() {
        // Clearing first removes what the case set; a variable absent at the start would otherwise
        // stay behind, since there is no saved value to overwrite it.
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
    // An empty DISPLAY counts as no display, while a Qt platform such as offscreen is enough
    // without one.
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
        // Built anew in each round, so the old environment is back before the next case starts.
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
