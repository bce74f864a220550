#include "catalog/core/configuration_places.h"
#include "catalog/settings/startup.h"
#include "commands/catalogue_load.h"
#include "instance/single_instance.h"
#include "platform/memory.h"
#include "platform/user_folders.h"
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
    // One window per session: a later start hands its files to the first and ends.
    kavro::SingleInstance instance;
    if (instance.role() == kavro::SingleInstance::Role::Later &&
        instance.HandOver(kavro::NamedFiles(kavro::FilesToOpen(
            kavro::ConfigurationPlaces::OfThisProgram(), line.files, kavro::CurrentFolder()))))
        return 0;

    kavro::TMainForm form(line.files);
    const QString layout = kavro::WindowLayoutFile();
    kavro::RestoreWindowPlace(form, layout);
    // The splash, a child of the window shown first, stays above it while the catalogue loads.
    form.show();
    form.ShowSplash();
    kavro::LoadStartCatalogue(form.state(), form.startFiles().selection);
    form.restoreListLayout(layout);
    instance.Serve(
        [&form](const kavro::SingleInstance::Request& files) { form.OpenGivenFiles(files); });
    QTimer::singleShot(0, &form, &kavro::TMainForm::OfferFirstSetup);
    const int result = app.exec();
    form.saveWindowLayout(layout);
    return result;
}
