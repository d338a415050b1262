/*
 * Hands each template builder of the library to the factory, in order.
 */
#include "app/TemplateBuilders.h"

#include "framework/ViewFactory.h"
#include "templates/TemplateLibrary.h"

void RegisterTemplateBuilders(TViewFactory& factory) {
    for (const TViewCreator builder : TemplateBuilders()) factory.RegisterCreator(builder);
}
