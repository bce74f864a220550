/*
 * Checks that DropRuntimeFolderNotice silences one Qt warning, the one about an unset
 * XDG_RUNTIME_DIR, and lets other warnings through to standard error.
 */
#include "ui/application.h"

#include "captured_stderr.h"

#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(ToolkitMessages, TheRuntimeFolderNoticeAloneIsDropped) {
    DropRuntimeFolderNotice();
    DropRuntimeFolderNotice(); // a second call changes nothing
    CapturedStderr captured;
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-kavro'");
    // Shares its prefix and subject with the dropped notice, so a filter going by "QStandardPaths"
    // alone would lose it.
    qWarning("QStandardPaths: wrong permissions on runtime directory /tmp/x");
    qWarning("Another warning");
    const std::string said = captured.text();
    EXPECT_THAT(said, Not(HasSubstr("XDG_RUNTIME_DIR not set")));
    EXPECT_THAT(said, HasSubstr("wrong permissions on runtime directory"));
    EXPECT_THAT(said, HasSubstr("Another warning"));
}

} // namespace
} // namespace kavro
