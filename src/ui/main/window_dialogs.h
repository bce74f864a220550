#pragma once

#include "catalog/core/user_dialogs.h"
#include "catalog/settings/setup_dialogs.h"
#include "commands/edit_track_dialog.h"
#include "import/import_dialogs.h"
#include "tools/tools_dialogs.h"

namespace kavro {

// Every dialog the window's commands open, in one object: the generic questions and each
// folder's own dialogs, the progress window among the import's. QtUserDialogs shows them;
// tests script them.
class WindowDialogs : public UserDialogs,
                      public EditTrackDialogs,
                      public SetupDialogs,
                      public ImportDialogs,
                      public ToolsDialogs {};

} // namespace kavro
