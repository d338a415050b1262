/*
 * Holds one builder function for the whole program, made empty on first use; installing swaps in a
 * new one and hands back the old.
 */
#include "host/TemplateViews.h"

#include <utility>

namespace {

TemplateViewBuilder& InstalledBuilder() {
    static TemplateViewBuilder builder;
    return builder;
}

} // namespace

TemplateViewBuilder SetTemplateViewBuilder(TemplateViewBuilder builder) {
    return std::exchange(InstalledBuilder(), std::move(builder));
}

TView* BuildTemplateView(std::int16_t templateNumber) {
    const TemplateViewBuilder& builder = InstalledBuilder();
    return builder ? builder(templateNumber) : nullptr;
}
