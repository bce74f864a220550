#include "catalog/settings/startup.h"

#include "catalog/core/app_state.h"
#include "catalog/core/configuration_places.h"
#include "catalog/core/text.h"
#include "catalog/core/user_dialogs.h"
#include "catalog/settings/configuration_file.h"

namespace kavro {

std::string CompletedCatalogueName(const ConfigurationPlaces& places, const std::string& name) {
    return NameOfPath(name) == name ? places.find(name) : name;
}

void ReadStartSettings(AppState& state, const std::vector<std::string>& arguments) {
    state.SelectionChanged = false;
    if (!ReadConfiguration(state.configuration, state.settings, state.CatalogueFileName))
        Tell(state.dialogs, "KAVRO.INI Nisam nasao!", MessageKind::Error);
    if (!arguments.empty())
        state.CatalogueFileName = arguments.front();
    state.CatalogueFileName = CompletedCatalogueName(state.configuration, state.CatalogueFileName);
}

} // namespace kavro
