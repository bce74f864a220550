#include "ui/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
        EXPECT_EQ(AnswerCommandLine(arguments, out), std::nullopt)
            << testing::PrintToString(arguments);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        EXPECT_EQ(AnswerCommandLine({option}, out), 1) << option;
    }
}

} // namespace
} // namespace kavro
