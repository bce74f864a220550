#include "commands/catalogue_load.h"
#include "platform/memory.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/main/main_form.h"
#include "ui/main/window_layout.h"

#include <QTimer>

#include <iostream>

int main(int argc, char** argv) {
    const kavro::CommandLine line =
        kavro::ReadCommandLine({argv + 1, argv + argc}, std::cout, std::cerr);
    if (line.exitCode)
        return *line.exitCode;
    if (const auto refused = kavro::RefuseWithoutDisplay(std::cerr))
        return *refused;
    kavro::KeepLargeBlocksApart();
    kavro::DropRuntimeFolderNotice();
    // The toolkit sees the program's name only: the command line is read above, and a file
    // named like one of the toolkit's options (-style) stays a file.
    int toolkitArgc = 1;
    kavro::KavroApplication app(toolkitArgc, argv);

    kavro::TMainForm form(line.files);
    const QString layout = kavro::WindowLayoutFile();
    kavro::RestoreWindowPlace(form, layout);
    // The splash stays up while the catalogue loads.
    form.ShowSplash();
    kavro::LoadStartCatalogue(form.state(), form.startFiles().selection);
    form.show();
    form.restoreListLayout(layout);
    QTimer::singleShot(0, &form, &kavro::TMainForm::OfferFirstSetup);
    const int result = app.exec();
    form.saveWindowLayout(layout);
    return result;
}
