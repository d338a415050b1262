#pragma once
// Framework classes that exist only for the classes and templates that name them. Making
// any of them is reported to the assertion routine (no lasting effect); they then behave
// as their base classes.
//
// TAdorner: the base of the display manager's colour fill; its stream operations only
//   report. No live adorner exists.
// TDialogView: the base of the setup, minor-nation and developer dialogs; a plain view
//   whose colour record is never made (asking for it reports).
// TScroller: a plain view; no scroller is built by the game.

#include <cstdint>

#include "framework/Object.h"
#include "framework/View.h"

class TAdorner : public TObject {
    KV_DECLARE_CLASS(TAdorner)

public:
    // Reported.
    TAdorner();
    TAdorner(const TAdorner& other) = default;

    // Reported; nothing is read or written.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

protected:
    std::int32_t fField1 = 0;
    std::int32_t fField2 = 0;
};

class TDialogView : public TView {
    KV_DECLARE_CLASS(TDialogView)

public:
    // Reported.
    TDialogView();
    TDialogView(const TDialogView& other) = default;

    // Reported; no colour record is made.
    void EnsureColorRecord() override;
};

class TScroller : public TView {
    KV_DECLARE_CLASS(TScroller)

public:
    TScroller() = default;
    TScroller(const TScroller& other) = default;

    // The view placed at the back of the superview with the superview's creation context.
    // The values are not used.
    void IScroller(TView* superview, Point location, Point size, std::int32_t ignored1 = 0,
                   std::int32_t ignored2 = 0);
};
