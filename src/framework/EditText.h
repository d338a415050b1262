#pragma once
// TEditText: a static text the player can edit.
//
// While the field is open, shown, enabled and has a host, it keeps an edit widget
// (framework/EditWidget.h) over its global frame; otherwise it draws its stored text as a
// static text. The widget is made on demand (EnsureEditControl: on Open, and when the
// field is drawn, enabled, shown or given a text) and goes on Close and Free. While the
// widget exists it holds the text: GetEditText reads it and SetEditText writes it. When it
// goes, its text becomes the field's stored text, so what was typed is not lost.
//
// The widget is multi-line (word wrap, Return starts a line) unless the field is set to a
// single line (Return is then left to the window, for its default button), aligned by the
// field's justification when it is made (it keeps that alignment), in the font of the
// field's text style, with a border; its limit is the field's maximum length. Each change
// of its text repaints the field at once (EditTextChanged). An opaque field fills its frame
// before the text is drawn (white while enabled, the widgets' face colour while disabled);
// a field is transparent otherwise, and the views behind it show through.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/EditWidget.h"
#include "framework/StaticText.h"

class TEditText : public TStaticText, public TEditWidgetClient {
    KV_DECLARE_CLASS(TEditText)

public:
    // Maximum length 255, event number 6; the subviews do not want the cursor.
    TEditText();
    // The fields without the widget: the copy makes its own when it is opened.
    TEditText(const TEditText& other);
    ~TEditText() override;

    // IStaticText(superview, location, size, 5, 5, -1, 0), the maximum length, then
    // SetEnabled(true).
    void IEditText(TView* superview, Point location, Point size, std::int16_t maxLength);

    // --- TObject, TEventHandler and TView --------------------------------------------
    // The widget goes, then as a view.
    void Free() override;
    // EnsureEditControl.
    void Open() override;
    // The widget goes (its text kept as the stored text).
    void Close() override;
    // The widget when there is one (after EnsureEditControl); else the stored text drawn
    // as a static text.
    void Draw(const Rect& area) override;
    // Stores the flag; the widget follows it, or is made when there is none.
    void SetEnabled(bool enabled) override;
    // Nothing when unchanged; else stores it, ForceRedraw with redraw, and the widget is
    // shown or hidden, or made when there is none.
    void SetShown(bool shown, bool redraw) override;
    // Gives the widget the keyboard focus when there is one; answers true.
    bool BecomeTarget() override;
    // When the view takes the click, the field announces its event number; answers whether
    // it took it.
    bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // With a widget: the press goes to it (focus and caret) and the drag is followed.
    // Without: as a control.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    // As a view, then the widget moves to the field's global origin (its size stays).
    void ComputeOrigin() override;
    // The style (and so the widget's font) changes.
    void SetTextStyle(const TextStyle& style, bool redraw) override;

    // --- TEditWidgetClient -------------------------------------------------------------
    // The text changed: the field is redrawn and its window painted at once.
    void EditTextChanged() override;
    void EditLookChanged() override;

    // --- the edit text's operations ----------------------------------------------------
    // With a widget, selects the range (16-bit values; see CEditWidget::SetSelection) and
    // scrolls the caret into view. The value is not used.
    virtual void SetSelection(std::int32_t start, std::int32_t end, std::int32_t ignored);
    // The widget's text, else the stored text.
    virtual void GetEditText(std::string& out);
    // A text longer than the maximum length is reported and still used. With a widget its
    // text is set; otherwise the stored text is replaced when different and, with redraw,
    // the field is redrawn.
    virtual void SetEditText(const std::string& text, bool redraw);

    // Makes the widget when there is none and the field is shown, enabled and has a host.
    void EnsureEditControl();
    // One line or several (the default); a widget that exists follows at once.
    void SetSingleLine(bool singleLine);
    bool IsSingleLine() const { return fSingleLine; }
    // Filled behind the text or transparent (the default).
    void SetOpaque(bool opaque);
    bool IsOpaque() const { return fOpaque; }
    // The text as GetEditText gives it.
    std::string CurrentText();
    CEditWidget* GetEditWidget() const { return fWidget.get(); }
    std::int16_t GetMaxLength() const { return fMaxLength; }
    void SetMaxLength(std::int16_t maxLength);

protected:
    // The widget goes; its text becomes the stored text.
    void DestroyEditControl();
    bool HasLiveWidget() const { return fWidget && fWidget->IsShown(); }

    std::unique_ptr<CEditWidget> fWidget;
    std::int16_t fMaxLength = 255;
    bool fSingleLine = false;
    bool fOpaque = false;
    // Asked of a field whose window is not open yet (no widget): the focus and the selection
    // its widget takes when it comes.
    bool fFocusWanted = false;
    bool fSelectionWanted = false;
    std::int32_t fWantedStart = 0;
    std::int32_t fWantedEnd = 0;
};
