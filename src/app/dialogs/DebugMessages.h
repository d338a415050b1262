#pragma once
// The debug message window: one window for the whole run that collects diagnostic text
// line by line (template 208, "Kalvenor Messages"), and the text that has not been shown
// yet. A line ends with the pair "\n\r"; what follows the last pair waits for its own.
//
// The window is made by the first text that arrives once the program's canvas exists
// (before that every text waits, whole lines included, and is shown when the window
// comes). It is modeless and stays until the program ends: Return does nothing, and
// Escape or the close box only put it out of sight (there is no place to minimise a window
// to on the canvas), while the lines still arrive.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dialogs/DialogWindow.h"

class TListBox;

class CDebugMessagesDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 208;
    static constexpr std::int32_t kMessageList = 1049;
    // The longest text DebugLogPrintf and DebugLogPrintf2 pass on, with its end mark.
    static constexpr std::size_t kBufferSize = 512;

    // Appends the text (see the top of this file): the window is made when it can be, and
    // every complete line goes to its list, the newest selected so that it is in view.
    static void AddText(std::string_view text);
    // The window; null before it was made.
    static CDebugMessagesDialog* Window();
    static bool IsCreated() { return Window() != nullptr; }
    // The text not shown yet.
    static const std::string& PendingText();
    // The end of the run: the window goes and the waiting text is dropped.
    static void Shutdown();

    TListBox* GetList();

    // Return (22) does nothing; Escape (21) puts the window out of sight.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

protected:
    // The close box puts the window out of sight; it stays.
    bool HandleCloseBox() override;

private:
    CDebugMessagesDialog();
    ~CDebugMessagesDialog() override;
    void Minimise();
    // Moves every complete line of the waiting text into the list.
    void ShowCompleteLines();
};

// Format (printf rules) into a 512-byte buffer, cut to fit, and hand the text to
// CDebugMessagesDialog::AddText. The first value of DebugLogPrintf is not used.
void DebugLogPrintf(std::int32_t ignored, const char* format, ...) __attribute__((format(printf, 2, 3)));
void DebugLogPrintf2(const char* format, ...) __attribute__((format(printf, 1, 2)));
