/*
 * Keeps the state of a view-tree build and changes it step by step. Starting a view makes it
 * current, links it under the open parent on top of the stack and opens it in turn; the setting
 * functions then act on that current view, and ending a view pops the stack. The state is one
 * shared object, so two builds cannot be interleaved. Its pointers are plain ones: forgetting or
 * resetting them frees no view, which leaves the tree to the caller.
 */
#include "templates/TemplateRuntime.h"

#include <vector>

#include "framework/Cluster.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/Window.h"

namespace {

struct RuntimeState {
    TView* current = nullptr;
    TView* root = nullptr;
    std::vector<TView*> parents;
};

// Made at the first call and kept until the program ends, so a build that stops halfway leaves its
// state behind until ResetTemplateRuntime clears it.
RuntimeState& State() {
    static RuntimeState state;
    return state;
}

// Casting null gives null, so one test in a setting function covers both a missing current view
// and a view of another class.
template <class T> T* Current() { return dynamic_cast<T*>(State().current); }

} // namespace

void BeginTemplateView(TView* view, std::int32_t id, std::int32_t h, std::int32_t v, std::int32_t width,
                       std::int32_t height, bool enabled, bool shown, std::int32_t userValue) {
    RuntimeState& state = State();
    state.current = view;
    TView* parent = nullptr;
    // Beginning A, then B, ending B and beginning C puts both B and C under A: the stack goes A;
    // A, B; A; A, C. The parent must be read before the push below, or the view would be given
    // itself as parent.
    if (!state.root) state.root = view;
    else if (!state.parents.empty()) parent = state.parents.back();
    state.parents.push_back(view);
    view->IView(0, parent, Point{h, v}, Point{width, height});
    view->SetId(id);
    view->fRefCon = userValue;
    view->SetShown(shown, false);
    view->SetEnable(enabled, false);
}

bool SetTemplateViewPair(bool ownCursor, bool subviewCursor) {
    TView* view = State().current;
    if (!view) return false;
    view->SetCursorFlags(ownCursor, subviewCursor);
    return true;
}

bool SetTemplateColor(std::uint32_t textColour, std::uint32_t backColour) {
    TView* view = State().current;
    if (!view) return false;
    view->EnsureColorRecord();
    ViewColorRecord* record = view->GetColorRecord();
    // The assignment after this check replaces the whole record, and the back colour comes first
    // there, the reverse of the parameter order.
    if (!record) return false;
    *record = ViewColorRecord{static_cast<std::int32_t>(backColour), textColour};
    return true;
}

bool SetTemplateControl(std::int32_t eventNumber, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) {
    auto* control = Current<TControl>();
    if (!control) return false;
    control->SetEventNumber(eventNumber);
    control->SetTextInset(Rect{left, top, right, bottom});
    return true;
}

bool SetTemplateViewNumber(std::int16_t picture) {
    auto* view = Current<TPicture>();
    if (!view) return false;
    view->SetPicture(picture, false);
    return true;
}

bool SetTemplateExtraWord(std::int32_t memberId) {
    auto* cluster = Current<TCluster>();
    if (!cluster) return false;
    // The cluster has no members yet: only its selected id is set.
    cluster->SelectById(memberId);
    return true;
}

bool SetTemplateText(const std::string& text, std::int16_t font, std::int16_t face, std::int16_t size,
                     std::uint32_t colour, std::int16_t justification) {
    auto* view = Current<TStaticText>();
    if (!view) return false;
    view->SetText(text, false);
    view->SetTextStyle(TextStyle{font, face, size, colour}, false);
    view->SetJustification(justification, false);
    return true;
}

bool SetTemplateNumberRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
    auto* view = Current<TNumberText>();
    if (!view) return false;
    view->SetMaximum(maximum);
    view->SetMinimum(minimum);
    view->SetValue(value, 0);
    return true;
}

bool SetTemplateWindow(std::int16_t kind, bool floating, bool closeBox) {
    auto* window = Current<TWindow>();
    if (!window) return false;
    window->SetTemplateWindow(kind, floating ? 1 : 0, closeBox ? 1 : 0);
    return true;
}

bool SetTemplateDialogBehavior(bool enabled, bool modal, std::int32_t defaultId, std::int32_t cancelId) {
    auto* window = Current<TWindow>();
    if (!window) return false;
    TDialogBehavior* behavior = window->GetDialogBehavior();
    if (!behavior) return false;
    behavior->SetEnabled(enabled);
    behavior->IDialogBehavior(modal ? 1 : 0, defaultId, cancelId);
    return true;
}

void ClearTemplateCurrentView() { State().current = nullptr; }

// An unmatched call on an empty stack does nothing. The root stays as it is, so the finished tree
// can still be fetched through TemplateRoot after the last view is ended.
void EndTemplateView() {
    std::vector<TView*>& parents = State().parents;
    if (parents.empty()) return;
    parents.pop_back();
    if (parents.empty()) parents.shrink_to_fit();
}

TView* TemplateRoot() { return State().root; }

void ForgetTemplateRoot() { State().root = nullptr; }

TView* TemplateCurrentView() { return State().current; }

std::size_t TemplateParentDepth() { return State().parents.size(); }

void ResetTemplateRuntime() {
    RuntimeState& state = State();
    state.parents.clear();
    state.parents.shrink_to_fit();
    state.root = nullptr;
    state.current = nullptr;
}
