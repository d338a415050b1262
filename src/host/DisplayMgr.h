#pragma once
// The display manager: the main window (the framework window that fills the game view,
// built from a view template), the offscreen main world that the map and battle screens
// draw into, and the making and disposing of the game's other offscreen worlds.
//
// The main world is 704 x 608 pixels, 8 bits deep. The screens address it with bounds
// (-64, -64, 640, 544): their point (0, 0) is the world's pixel (64, 64), which leaves a
// 64-pixel margin above and left of the 640 x 480 screen for drawing that starts off it.
// The world itself, like every world, has its own bounds (0, 0, 704, 608).
//
// One instance exists for the run (gDisplayMgr); it is made, then Init builds the main
// window and the main world, and Free disposes the main world at the end. The main window
// belongs to the view tree, not to the manager.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/Ids.h"
#include "framework/Object.h"
#include "framework/View.h"
#include "framework/WorldMaker.h"
#include "gfx/QDTypes.h"

class TWindow;

// The offscreen main world; null until CreateMainWorld makes it.
extern GWorldPtr gMainWorld;

// The error a world creation reports when no pixels could be made for the world (too
// large, empty, or a depth other than 1 or 8): the code and message of the failure report.
inline constexpr std::int16_t kWorldNotCreatedError = -108;

// The view of the main window that the game draws in.
inline constexpr std::int32_t kMainViewId = MakeId("main");

class TDisplayMgr : public TObject, public IWorldMaker {
    KV_DECLARE_CLASS(TDisplayMgr)

public:
    // Template numbers of the main window: the 640 x 480 main device, and a larger one.
    static constexpr std::int16_t kMainTemplate = 2001;
    static constexpr std::int16_t kLargeMainTemplate = 2002;
    // The main world's bounds as the screens address it, and its depth.
    static constexpr Rect kMainWorldBounds{-64, -64, 640, 544};
    static constexpr std::int16_t kMainWorldDepth = 8;
    // The value of a window's fRefCon that DismissKind99Windows looks for.
    static constexpr std::int32_t kDismissibleTag = 99;

    // Every field cleared; the manager makes the framework's worlds (SetWorldMaker) until
    // it goes.
    TDisplayMgr();
    ~TDisplayMgr() override;
    TDisplayMgr(const TDisplayMgr&) = delete;
    TDisplayMgr& operator=(const TDisplayMgr&) = delete;

    // Builds the main window from its template (a missing template is reported as "Nil
    // Pointer" and leaves no main window), then the main world. A main world that cannot
    // be made is reported as NewWorld reports it.
    virtual void Init();
    // Makes an offscreen world of that depth and size into *world. When no pixels can be
    // made for it, nothing is kept, *world becomes null and the failure is reported
    // (box, then TFailure with kWorldNotCreatedError): the caller does not go on with it.
    void NewWorld(GWorldPtr* world, std::int16_t depth, const Rect& bounds) override;
    GWorldPtr MainWorld() const override { return gMainWorld; }
    // The main world, made on first use.
    virtual GWorldPtr CreateMainWorld();
    // A bracket around a batch of drawing; EndUpdate paints the main window at once. The
    // arguments are not used.
    virtual void BeginUpdate(std::int32_t unused);
    virtual void EndUpdate(std::int32_t unused);
    // Does nothing.
    virtual void SetUpdating(std::int32_t updating);
    // Not supported: each reports to the assertion routine and carries on.
    virtual void CheckNotUpdating();
    virtual void UnsupportedOperationA();
    virtual void UnsupportedOperationB();
    // Hands the text and the value to the message handler (the view manager shows it as
    // the notice that suits the current phase); nothing without a handler.
    virtual void ShowMessage(std::string text, std::int32_t value);
    // Draws the main window's 'main' view into the main world and remembers the tag in
    // fLastRenderTag. The current port, device, port origin and clip are as they were
    // afterwards. Nothing at all without a main world; a missing 'main' view is reported
    // as "Nil Pointer" and nothing is drawn.
    virtual void BlitMainWorld(std::int16_t tag);
    // Copies the three bytes (red, green, blue) into fColor and answers fColor.
    virtual const std::uint8_t* SetRGBTriple(const std::uint8_t* rgb);
    // Every visible window whose fRefCon is 99: a modal one is dismissed with 'okok', any
    // other is closed and freed. Windows without the tag, and hidden ones, stay. Answers 0.
    virtual std::int32_t DismissKind99Windows();
    // Disposes the main world and clears gMainWorld, then deletes the manager.
    void Free() override;

    // Disposes the world *world points to; *world is left as it is (callers clear it).
    void DisposeWorld(GWorldPtr* world);

    using MessageHandler = std::function<void(const std::string& text, std::int32_t value)>;
    void SetMessageHandler(MessageHandler handler) { fMessageHandler = std::move(handler); }

    TWindow* GetMainWindow() const { return fMainWindow; }
    // The main window is gone (freed by its own Free): there is none from now on.
    void ForgetMainWindow() { fMainWindow = nullptr; }
    std::int16_t GetMainTemplate() const { return fMainTemplate; }
    const std::uint8_t* GetColor() const { return fColor; }

    // The tag of the last BlitMainWorld; the view manager clears it when it shows a screen.
    std::int16_t fLastRenderTag = 0;

private:
    TWindow* fMainWindow = nullptr;
    std::int16_t fMainTemplate = 0;
    std::uint8_t fColor[3] = {0, 0, 0};
    MessageHandler fMessageHandler;
};

extern TDisplayMgr* gDisplayMgr;

// A view that shows an offscreen world: it copies the asked rectangle of the world's
// pixels to the same rectangle of the current port. Nothing without a world.
class TGWorldPeeker : public TView {
    KV_DECLARE_CLASS(TGWorldPeeker)

public:
    TGWorldPeeker() = default;
    TGWorldPeeker(const TGWorldPeeker&) = default;

    void Draw(const Rect& area) override;

    // The world shown (not owned); null at first.
    GWorldPtr fWorld = nullptr;
};
