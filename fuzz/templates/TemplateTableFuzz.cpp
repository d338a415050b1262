// The view templates' table (templates.tab of the data pack), read as the program reads it
// and every template it keeps built through the builders. A table refused as a whole
// leaves the read untouched; a template kept keeps every rule and builds.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "framework/View.h"
#include "framework/ViewFactory.h"
#include "templates/TemplateLibrary.h"
#include "templates/TemplateRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    auto read = std::make_shared<TemplateTableRead>();
    read->refused.push_back("before");
    std::string error;
    if (!ReadTemplateTable(std::span<const std::uint8_t>(data, size), *read, error)) {
        if (read->refused.size() != 1 || !read->templates.empty()) std::abort();
        return 0;
    }
    for (const ViewTemplate& each : read->templates)
        if (!CheckViewTemplate(each).empty()) std::abort();
    SetTemplateLibrary(read);
    TViewFactory factory;
    for (const TViewCreator builder : TemplateBuilders()) factory.RegisterCreator(builder);
    for (const ViewTemplate& each : read->templates) {
        TView* root = factory.CreateView(static_cast<TemplateNumber>(each.number), 0);
        if (!root || TemplateParentDepth() != 0) std::abort();
        root->Free();
    }
    SetTemplateLibrary(nullptr);
    kvfuzz::FinishInput();
    return 0;
}
