#pragma once
// The behaviours of the framework.
//
// TDialogBehavior: every window embeds one. It turns Return and Enter into a press of the
// default button and Escape into a press of the cancel button, ends a modal pose when a
// button sends the dismiss event (34), and runs that pose: a nested run of the platform
// loop with the game's input off (EnableGameInput) and the window's host the only one
// that takes input, until Dismiss ends it. A window freed while it is posed (from its
// close box, for instance) ends the pose too, and the pose's result says so.
//
// THotspotBehavior sends the hotspot event (107) to its dialog; TInfoBarBehavior shows a
// help text in the info bar; TDropShadowTextBehavior draws its owner's text again one
// pixel up and left in a shadow colour.

#include <cstdint>
#include <string>

#include "framework/Behavior.h"
#include "framework/Ids.h"

class TView;

inline constexpr std::int32_t kDialogBehaviorId = MakeId("dlog");
inline constexpr std::int32_t kInfoBarBehaviorId = MakeId("infB");
inline constexpr std::int32_t kDropShadowBehaviorId = MakeId("drop");
inline constexpr std::int32_t kDummyViewId = MakeId("dumy");

// Characters of the keys a dialog answers.
inline constexpr std::int16_t kEnterChar = 3;
inline constexpr std::int16_t kReturnChar = 13;
inline constexpr std::int16_t kEscapeChar = 27;
inline constexpr std::int16_t kPeriodChar = '.';

// What ended a modal pose: the id of what dismissed the window (blank when the pose ended
// without a dismissal), and whether the window was freed during the pose; then the window
// and its behaviour are gone and must not be touched.
struct PoseResult {
    std::int32_t dismisser = kBlankId;
    bool windowFreed = false;
};

class TDialogBehavior : public TBehavior {
    KV_DECLARE_CLASS(TDialogBehavior)

public:
    TDialogBehavior() = default;
    TDialogBehavior(const TDialogBehavior&) = default;

    // Stores the modal flag and the button ids; the id becomes 'dlog'.
    void IDialogBehavior(std::int32_t modal, std::int32_t defaultId, std::int32_t cancelId);

    // Nothing without an owner. Records the id as the dismisser (dismissed = 1) and ends
    // the modal loop of the owner's host with it. The flag is not used.
    virtual void Dismiss(std::int32_t id, std::int32_t flag);
    // Event 34 dismisses with the source's id; every other event is left to the window.
    virtual void HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data);
    // Return or Enter: the default button; Escape: the cancel button. Nothing without an
    // owner, with a disabled owner, for other characters or a blank id. The button (found
    // by id in the owner) handles its own event number with the owner as source; a
    // missing button makes the owner handle 22 (default) or 21 (cancel); a disabled
    // button does nothing.
    virtual void DoKeyDown(InputEventRecord* event);
    // '.': the cancel path of DoKeyDown.
    virtual void DoCancelKey(InputEventRecord* event);
    // Runs the modal pose (see the top of this file). The owner's window is opened; the
    // game's input is off during the pose and comes back on only when it was on before.
    virtual PoseResult PoseModally();

    std::int32_t fModal = 0;
    std::int32_t fDefaultId = kBlankId;
    std::int32_t fCancelId = kBlankId;
    std::int32_t fDismisserId = kBlankId;
    std::int32_t fDismissed = 1;

private:
    void PressButton(std::int32_t id, std::int32_t missingEvent);
};

class THotspotBehavior : public TBehavior {
    KV_DECLARE_CLASS(THotspotBehavior)

public:
    THotspotBehavior() = default;
    THotspotBehavior(const THotspotBehavior&) = default;

    // Event 107 from the owner to the owner itself when its id is 'DLOG' or 'main', else
    // to its superview (one level only), through the target's DispatchCommand.
    virtual void SendHotspotEvent(std::int32_t ignored1, std::int32_t ignored2);
};

class TInfoBarBehavior : public TBehavior {
    KV_DECLARE_CLASS(TInfoBarBehavior)

public:
    TInfoBarBehavior() = default;
    TInfoBarBehavior(const TInfoBarBehavior&) = default;

    // Id 'infB', area = the view's frame, help text = text. A view that does not want the
    // cursor gets a hidden, enabled 'dumy' subview of its size at its back, so that it
    // counts as having subviews. Then the view takes this behaviour.
    virtual void AttachTo(const std::string& text, TView* view);
    // The info bar (when there is one) shows the help text for the area; the owner is
    // focused; an empty region becomes (0, 0, 640, 480).
    virtual void ShowHelp(std::int32_t ignored, RgnHandle region);

    std::string fHelpText;
    Rect fArea;
};

// What the drop-shadow behaviour needs of its owner: the text, its rectangle, its
// justification, and a way to draw a text in a rectangle in the current fore colour.
// Static texts provide it.
class TShadowedText {
public:
    virtual ~TShadowedText() = default;
    virtual std::string GetShadowText() = 0;
    virtual void GetShadowTextRect(Rect& out) = 0;
    virtual std::int16_t GetShadowJustification() = 0;
    virtual void DrawShadowTextInRect(const std::string& text, const Rect& local, std::int16_t justification) = 0;
};

class TDropShadowTextBehavior : public TBehavior {
    KV_DECLARE_CLASS(TDropShadowTextBehavior)

public:
    TDropShadowTextBehavior() = default;
    TDropShadowTextBehavior(const TDropShadowTextBehavior&) = default;

    // Shadow colour = the palette index; id 'drop'.
    void SetShadowColor(std::uint32_t colour);
    // Draws the owner's text again in the shadow colour, one pixel up and left; nothing
    // when the owner is not a text.
    void Draw(const Rect& area) override;

    std::uint32_t fShadowColor = 0;
};
