/*
 * Builds view trees from the template table in the data pack. A builder function passes its fixed
 * builder number to a shared lookup, which takes the template from a cached library, and the tree
 * is then made record by record through the template runtime. The runtime holds the state of one
 * build, its parents and root, so it is reset before and after each. The library is read at first
 * use and stays until it is replaced. A missing template or a refused record gives the caller null
 * instead of a view.
 */
#include "templates/TemplateLibrary.h"

#include <array>
#include <vector>

#include "services/AssetService.h"
#include "framework/View.h"
#include "port/plat/DebugLog.h"
#include "templates/TemplateClasses.h"
#include "templates/TemplateRuntime.h"

namespace {

// The one cached library, null until a load succeeds or SetTemplateLibrary supplies one.
struct LibraryState {
    std::shared_ptr<const TemplateTableRead> library;
    // Keeps a failing load, which is tried again at each request, from logging its message each
    // time.
    bool failureLogged = false;
};

LibraryState& Library() {
    static LibraryState state;
    return state;
}

// Returns null on failure. Templates refused one by one don't fail the load: they are logged and
// the others stay usable.
std::shared_ptr<const TemplateTableRead> LoadLibrary() {
    LibraryState& state = Library();
    std::vector<std::uint8_t> bytes;
    // Set in advance for the case where ReadDataTable fails and the table reader never runs; a bad
    // header replaces it with its own reason.
    std::string error = "the data pack has no table templates.tab";
    auto read = std::make_shared<TemplateTableRead>();
    if (ReadDataTable(kTemplateTableName, bytes) && ReadTemplateTable(bytes, *read, error)) {
        for (const std::string& refused : read->refused) plat::DebugLog("Templates: refused %s\n", refused.c_str());
        return read;
    }
    if (!state.failureLogged) plat::DebugLog("Templates: no template can be built: %s.\n", error.c_str());
    state.failureLogged = true;
    return nullptr;
}

// Applies the record's settings to the current view in their order; false at the first
// that does not fit it.
bool ApplySettings(const TemplateView& view) {
    // The record keeps these fields in 32 bits. CheckViewTemplate limits them to the 16-bit range,
    // so a checked justification of -2 stays -2, while an unchecked 70000 would turn into 4464.
    const auto s16 = [](std::int32_t value) { return static_cast<std::int16_t>(value); };
    if (view.Has(kSettingCursor) && !SetTemplateViewPair(view.ownCursor != 0, view.subviewCursor != 0)) return false;
    if (view.Has(kSettingColor) && !SetTemplateColor(view.textColour, view.backColour)) return false;
    if (view.Has(kSettingControl) &&
        !SetTemplateControl(view.eventNumber, view.inset[0], view.inset[1], view.inset[2], view.inset[3]))
        return false;
    if (view.Has(kSettingPicture) && !SetTemplateViewNumber(s16(view.picture))) return false;
    if (view.Has(kSettingMember) && !SetTemplateExtraWord(static_cast<std::int32_t>(view.member))) return false;
    if (view.Has(kSettingText) &&
        !SetTemplateText(view.text.text, s16(view.text.font), s16(view.text.face), s16(view.text.size),
                         view.text.colour, s16(view.text.justification)))
        return false;
    if (view.Has(kSettingNumber) && !SetTemplateNumberRange(view.value, view.minimum, view.maximum)) return false;
    if (view.Has(kSettingWindow) && !SetTemplateWindow(s16(view.windowKind), view.floating != 0, view.closeBox != 0))
        return false;
    if (view.Has(kSettingDialog) &&
        !SetTemplateDialogBehavior(view.dialogEnabled != 0, view.modal != 0, static_cast<std::int32_t>(view.defaultId),
                                   static_cast<std::int32_t>(view.cancelId)))
        return false;
    return true;
}

// Clears the runtime's state when a build ends, however it ends.
struct RuntimeReset {
    RuntimeReset() = default;
    RuntimeReset(const RuntimeReset&) = delete;
    RuntimeReset& operator=(const RuntimeReset&) = delete;
    ~RuntimeReset() { ResetTemplateRuntime(); }
};

// Ends a build at a bad record: logs it, counting views from 1, and frees the tree made so far.
// The null result lets the caller return it directly.
TView* Refuse(const ViewTemplate& source, std::size_t index, const char* why) {
    plat::DebugLog("Templates: template %d refused at view %zu: %s.\n", static_cast<int>(source.number), index + 1, why);
    FreeObject(TemplateRoot());
    return nullptr;
}

TView* BuildFor(int builder, TView* host, TemplateNumber number) {
    ForgetTemplateRoot();
    // This share keeps the library alive during the build, since the template found below is a
    // pointer into it.
    const std::shared_ptr<const TemplateTableRead> library = CurrentTemplateLibrary();
    if (!library) return nullptr;
    const ViewTemplate* source = FindTemplate(*library, builder, number);
    return source ? BuildViewTemplate(*source, host) : nullptr;
}

} // namespace

std::shared_ptr<const TemplateTableRead> CurrentTemplateLibrary() {
    // Every class the templates name is linked in (and so registered) with the builders.
    static_cast<void>(TemplateClassRecords());
    LibraryState& state = Library();
    if (!state.library) state.library = LoadLibrary();
    return state.library;
}

// Passing null makes the next request load the table from the data pack again, and a failure is
// then logged anew.
void SetTemplateLibrary(std::shared_ptr<const TemplateTableRead> library) {
    Library().library = std::move(library);
    Library().failureLogged = false;
}

// Compares the numbers as unsigned 16-bit values, so a request for -25536 finds template 40000.
// Returns the first match, or null; the pointer is valid only as long as the library.
const ViewTemplate* FindTemplate(const TemplateTableRead& library, int builder, TemplateNumber number) {
    const std::int32_t wanted = static_cast<std::uint16_t>(number);
    for (const ViewTemplate& each : library.templates)
        if (each.builder == builder && (each.number & 0xFFFF) == wanted) return &each;
    return nullptr;
}

TView* BuildViewTemplate(const ViewTemplate& source, TView* host) {
    // Its destructor runs after the return value is worked out, so Refuse and the last lines can
    // still read the root.
    const RuntimeReset reset;
    ResetTemplateRuntime();
    for (std::size_t i = 0; i < source.views.size(); ++i) {
        const TemplateView& record = source.views[i];
        // Closes parents until the depth fits the record. With depths 0, 1, 2, 1, three parents
        // are open before the fourth view and two are closed, leaving the root. A jump from 0 to 2
        // leaves one open parent and is refused, as is a second view at depth 0.
        ClearTemplateCurrentView();
        while (TemplateParentDepth() > static_cast<std::size_t>(record.depth)) EndTemplateView();
        if (TemplateParentDepth() != static_cast<std::size_t>(record.depth) || (record.depth == 0) != (i == 0))
            return Refuse(source, i, "the depth is out of order");
        TObject* made = CreateObjectByName(record.className);
        // The cast gives null both when no object was made and when the object is not a view.
        auto* view = dynamic_cast<TView*>(made);
        if (!view) {
            FreeObject(made);
            return Refuse(source, i, "the class is not a registered view class");
        }
        BeginTemplateView(view, static_cast<std::int32_t>(record.tag), record.h, record.v, record.width, record.height,
                          record.enabled != 0, record.shown != 0, record.userValue);
        if (!ApplySettings(record)) return Refuse(source, i, "a setting does not fit the view's class");
        ClearTemplateCurrentView();
    }
    while (TemplateParentDepth() > 0) EndTemplateView();
    TView* root = TemplateRoot();
    // Only the root is given the host's window here; without a host it is set to null.
    if (root) root->SetHostWindow(host ? host->GetHostWindow() : nullptr);
    return root;
}

// The number each builder passes must equal the builder number stored in the table, or its
// templates are not found.
TView* BuildTemplatesArmory(TView* host, TemplateNumber number) { return BuildFor(1, host, number); }
TView* BuildTemplatesCityProduction(TView* host, TemplateNumber number) { return BuildFor(2, host, number); }
TView* BuildTemplatesIndustry(TView* host, TemplateNumber number) { return BuildFor(3, host, number); }
TView* BuildTemplatesDiplomacy(TView* host, TemplateNumber number) { return BuildFor(4, host, number); }
TView* BuildTemplatesDealBook(TView* host, TemplateNumber number) { return BuildFor(5, host, number); }
TView* BuildTemplatesGeneral(TView* host, TemplateNumber number) { return BuildFor(6, host, number); }
TView* BuildTemplatesMapAndReports(TView* host, TemplateNumber number) { return BuildFor(7, host, number); }
TView* BuildTemplatesMinisters(TView* host, TemplateNumber number) { return BuildFor(8, host, number); }
TView* BuildTemplatesLounge(TView* host, TemplateNumber number) { return BuildFor(9, host, number); }
TView* BuildTemplatesShipyard(TView* host, TemplateNumber number) { return BuildFor(10, host, number); }
TView* BuildTemplatesSetup(TView* host, TemplateNumber number) { return BuildFor(11, host, number); }
TView* BuildTemplatesTactical(TView* host, TemplateNumber number) { return BuildFor(12, host, number); }
TView* BuildTemplatesTextScreen(TView* host, TemplateNumber number) { return BuildFor(13, host, number); }
TView* BuildTemplatesTechnology(TView* host, TemplateNumber number) { return BuildFor(14, host, number); }
TView* BuildTemplatesTrade(TView* host, TemplateNumber number) { return BuildFor(15, host, number); }
TView* BuildTemplatesTransport(TView* host, TemplateNumber number) { return BuildFor(16, host, number); }
TView* BuildTemplatesUniversity(TView* host, TemplateNumber number) { return BuildFor(17, host, number); }

std::span<const TViewCreator> TemplateBuilders() {
    // Builder n stands at index n - 1: BuildTemplatesGeneral passes 6 and is at index 5. The array
    // is static, so the returned span stays valid.
    static constexpr std::array<TViewCreator, kTemplateBuilderCount> kBuilders{
        BuildTemplatesArmory,     BuildTemplatesCityProduction, BuildTemplatesIndustry,   BuildTemplatesDiplomacy,
        BuildTemplatesDealBook,   BuildTemplatesGeneral,        BuildTemplatesMapAndReports, BuildTemplatesMinisters,
        BuildTemplatesLounge,     BuildTemplatesShipyard,       BuildTemplatesSetup,      BuildTemplatesTactical,
        BuildTemplatesTextScreen, BuildTemplatesTechnology,     BuildTemplatesTrade,      BuildTemplatesTransport,
        BuildTemplatesUniversity,
    };
    return kBuilders;
}
