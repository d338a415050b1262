/*
 * Collects diagnostic text and shows it line by line in a single list window. Both printf-style
 * functions format into a fixed buffer and pass the text to AddText, which makes the window if it
 * can, appends to the pending text and moves the complete lines into the list. The pending text
 * outlives the window, so fragments from separate calls join up.
 */
#include "app/dialogs/DebugMessages.h"

#include <cstdio>

#include "framework/ListBox.h"
#include "gfx/QuickDraw.h"

namespace {

constexpr std::string_view kLineEnd = "\n\r";

CDebugMessagesDialog* gDebugWindow = nullptr;

// The text not shown yet; made on first use, so that a text sent during static start-up
// finds it.
std::string& Pending() {
    static std::string pending;
    return pending;
}

void AddFormatted(const char* format, std::va_list args) {
    char buffer[CDebugMessagesDialog::kBufferSize];
    // vsnprintf never writes past the buffer and always ends the text inside it.
    const int length = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    // A negative length means formatting failed, and the buffer is not used.
    if (length < 0) return;
    CDebugMessagesDialog::AddText(buffer);
}

} // namespace

CDebugMessagesDialog::CDebugMessagesDialog() : TDialogWindow(kTemplate, "Kalvenor Messages", 272, 179) {
    SetModal(0);
    AddListBox(kMessageList, DialogRect{0, 0, 272, 179}, false);
}

CDebugMessagesDialog::~CDebugMessagesDialog() {
    if (gDebugWindow == this) gDebugWindow = nullptr;
}

CDebugMessagesDialog* CDebugMessagesDialog::Window() { return gDebugWindow; }

const std::string& CDebugMessagesDialog::PendingText() { return Pending(); }

TListBox* CDebugMessagesDialog::GetList() { return Control<TListBox>(kMessageList); }

void CDebugMessagesDialog::AddText(std::string_view text) {
    // The window needs the canvas to be shown on.
    if (!gDebugWindow && GetScreenSurface().isValid()) {
        gDebugWindow = new CDebugMessagesDialog();
        gDebugWindow->CenterOnCanvas();
        gDebugWindow->Open();
    }
    Pending().append(text);
    if (gDebugWindow) gDebugWindow->ShowCompleteLines();
}

void CDebugMessagesDialog::ShowCompleteLines() {
    std::string& pending = Pending();
    TListBox* list = GetList();
    std::size_t start = 0;
    bool added = false;
    // For "a\n\rb\n\rc" the list gets "a" and "b", start ends at 6, and the erase below leaves "c"
    // waiting.
    for (std::size_t end = pending.find(kLineEnd); end != std::string::npos; end = pending.find(kLineEnd, start)) {
        list->AddString(pending.substr(start, end - start));
        start = end + kLineEnd.size();
        added = true;
    }
    pending.erase(0, start);
    // The selection moves only when a line was added, so a mere fragment leaves the user's
    // selection alone.
    if (added) list->SetCurSel(list->GetCount() - 1);
}

void CDebugMessagesDialog::Shutdown() {
    if (gDebugWindow) gDebugWindow->Free();
    // With the pointer cleared, a later text makes a new window if the canvas is still valid.
    gDebugWindow = nullptr;
    Pending().clear();
}

void CDebugMessagesDialog::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    switch (eventNumber) {
    case kEventDefaultKey: break;
    case kEventCancelKey: Minimise(); break;
    default: TDialogWindow::DoEvent(eventNumber, source, data); break;
    }
}

bool CDebugMessagesDialog::HandleCloseBox() {
    Minimise();
    return true;
}

// The window is closed but not freed, and gDebugWindow still points to it. AddText opens a window
// only when making it, so new lines do not bring this one back.
void CDebugMessagesDialog::Minimise() { Close(); }

void DebugLogPrintf(std::int32_t, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    AddFormatted(format, args);
    va_end(args);
}

void DebugLogPrintf2(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    AddFormatted(format, args);
    va_end(args);
}
