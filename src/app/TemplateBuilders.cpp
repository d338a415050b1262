#include "app/TemplateBuilders.h"

#include "app/PlaceholderScreens.h"
#include "framework/ViewFactory.h"

void RegisterTemplateBuilders(TViewFactory& factory) {
    // The game's builders, in their order, join here as they are written.
    factory.RegisterCreator(BuildPlaceholderMainWindow);
}
