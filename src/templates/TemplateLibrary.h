#pragma once
// The template builders and the library of templates they build from.
//
// Every template is data (templates/TemplateData.h): the library is the data pack's table
// "templates.tab", read and checked at the first build that needs it and kept. Each of the
// seventeen builders knows the templates the table gives it and builds one by reading its
// records through the runtime operations (templates/TemplateRuntime.h), creating each view
// by class name through the class registry.
//
// A builder asked for a number compares the number's low 16 bits with its templates; for
// one it does not know it answers null and makes nothing. A template that cannot be built
// as its records say (a class that is not registered or is not a view, a setting that does
// not fit the view made) is refused at that point: what was made of it is freed, and the
// builder answers null. A failure thrown while a view is made passes on to the caller
// (the view factory frees what the build left); the runtime's state is cleared either way.

#include <memory>
#include <span>
#include <string>

#include "framework/ViewFactory.h"
#include "templates/TemplateData.h"

class TView;

// The name of the table in the data pack.
inline constexpr const char* kTemplateTableName = "templates.tab";

// The library in use: loaded from the data pack when none is set. Null while the table
// cannot be read (every builder then knows no template; the next build tries again).
std::shared_ptr<const TemplateTableRead> CurrentTemplateLibrary();
// Uses this library from now on; null drops the one held, so the next build loads the
// table again.
void SetTemplateLibrary(std::shared_ptr<const TemplateTableRead> library);

// The template of the builder (1 to 17) for the number's low 16 bits, or null.
const ViewTemplate* FindTemplate(const TemplateTableRead& library, int builder, TemplateNumber number);
// Builds the template (see the top of this file); `host` is the view whose host window the
// tree gets (null: none). The root, or null when the template was refused.
TView* BuildViewTemplate(const ViewTemplate& source, TView* host);

// The seventeen builders, each (host, number) -> root or null.
TView* BuildTemplatesArmory(TView* host, TemplateNumber number);
TView* BuildTemplatesCityProduction(TView* host, TemplateNumber number);
TView* BuildTemplatesIndustry(TView* host, TemplateNumber number);
TView* BuildTemplatesDiplomacy(TView* host, TemplateNumber number);
TView* BuildTemplatesDealBook(TView* host, TemplateNumber number);
TView* BuildTemplatesGeneral(TView* host, TemplateNumber number);
TView* BuildTemplatesMapAndReports(TView* host, TemplateNumber number);
TView* BuildTemplatesMinisters(TView* host, TemplateNumber number);
TView* BuildTemplatesLounge(TView* host, TemplateNumber number);
TView* BuildTemplatesShipyard(TView* host, TemplateNumber number);
TView* BuildTemplatesSetup(TView* host, TemplateNumber number);
TView* BuildTemplatesTactical(TView* host, TemplateNumber number);
TView* BuildTemplatesTextScreen(TView* host, TemplateNumber number);
TView* BuildTemplatesTechnology(TView* host, TemplateNumber number);
TView* BuildTemplatesTrade(TView* host, TemplateNumber number);
TView* BuildTemplatesTransport(TView* host, TemplateNumber number);
TView* BuildTemplatesUniversity(TView* host, TemplateNumber number);

// The seventeen builders in their registration order.
std::span<const TViewCreator> TemplateBuilders();
