#include "ScreenPlayer.h"

#include <sys/mman.h>
#include <ucontext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "framework/Ids.h"
#include "framework/Window.h"
#include "port/plat/Input.h"
#include "services/Services.h"

// The script's stack is a fiber: AddressSanitizer is told of each switch.
#if defined(__SANITIZE_ADDRESS__)
#define KV_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_FIBER_ASAN 1
#endif
#endif
#ifdef KV_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

// --- hands -------------------------------------------------------------------------------

bool HeadlessHands::Move(Point canvas) {
    fBackend.cursors().setPosition(pixel::Point{canvas.h, canvas.v});
    fBackend.pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseMove, canvas.h, canvas.v));
    return true;
}

bool HeadlessHands::Press(Point canvas, plat::MouseButton button) {
    fBackend.pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseDown, canvas.h, canvas.v, button));
    return true;
}

bool HeadlessHands::Release(Point canvas, plat::MouseButton button) {
    fBackend.pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseUp, canvas.h, canvas.v, button));
    return true;
}

bool HeadlessHands::Key(plat::VirtualKey key, bool down) {
    fBackend.pushInput(plat::InputEvent::Key(down ? plat::InputKind::KeyDown : plat::InputKind::KeyUp, key));
    return true;
}

bool HeadlessHands::Text(const std::string& utf8) {
    fBackend.pushInput(plat::InputEvent::TextTyped(utf8));
    return true;
}

// --- the catalogue of templates ---------------------------------------------------------

namespace {

// A four-character id in quotes, as the templates write it.
std::int32_t IdOf(const std::string& quoted) {
    if (quoted.size() != 6 || quoted.front() != '"' || quoted.back() != '"') return 0;
    std::int32_t id = 0;
    for (std::size_t i = 1; i < 5; ++i) id = (id << 8) | static_cast<unsigned char>(quoted[i]);
    return id;
}

// A tag's four characters for messages.
// The id's four characters, or its number when one of them is not printable (a view numbered
// rather than tagged): a failure's message stays one line of text.
std::string TagText(std::int32_t id) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>((id >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E) return "#" + std::to_string(id);
        text[static_cast<std::size_t>(3 - i)] = static_cast<char>(c);
    }
    return text;
}

} // namespace

TemplateCatalogue::TemplateCatalogue(const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".txt") continue;
        const std::string stem = path.stem().string();
        if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            stem.size() > 5)
            continue;
        const int number = std::stoi(stem);
        if (number > 32767) continue;
        fNumbers.insert(static_cast<std::int16_t>(number));
        std::ifstream in(path);
        std::string line;
        WindowLook look;
        look.number = static_cast<std::int16_t>(number);
        bool window = false;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            int depth = -1;
            std::string className;
            std::string tag;
            if (!(words >> depth >> className)) continue;
            // The tag is four characters in quotes, blanks among them ("end ", "    ").
            words >> std::ws;
            tag.assign(6, '\0');
            if (!words.read(tag.data(), 6)) continue;
            if (depth == 0) {
                window = className.find("Window") != std::string::npos;
                int left = 0;
                int top = 0;
                int width = 0;
                int height = 0;
                words >> left >> top >> width >> height;
                look.size = Point{width, height};
            } else if (depth >= 1) {
                // A blank tag names no view: it is left out.
                if (const std::int32_t id = IdOf(tag); id != 0 && id != kBlankId) {
                    look.ids.insert(id);
                    look.kinds[id] = className;
                }
            }
        }
        if (window) fWindows.push_back(std::move(look));
    }
}

std::int16_t TemplateCatalogue::MatchWindow(Point size, const std::set<std::int32_t>& seen,
                                             const std::map<std::int32_t, std::string>& kinds) const {
    // A window is a template's when it holds at least three in four of the template's ids
    // and they make at least half of the two sets together: some windows add views of their
    // own at run time (one per line of a list), but a window of many views of its own is not
    // taken for a small template whose few ids it happens to share. The template sharing the
    // most of the two sets together wins; then the one with the most views of the same kind
    // (a garrison and a navy roster share every id: one lists units, the other ships); then
    // the size. Views without an id (a scroll bar, a text built at run time) say nothing of
    // which window it is.
    std::set<std::int32_t> ids = seen;
    ids.erase(kBlankId);
    ids.erase(0);
    std::int16_t best = 0;
    double bestScore = 0.0;
    std::size_t bestAlike = 0;
    bool bestSized = false;
    for (const WindowLook& look : fWindows) {
        if (look.ids.empty()) continue;
        std::size_t common = 0;
        for (std::int32_t id : ids) common += look.ids.count(id);
        const std::size_t all = ids.size() + look.ids.size() - common;
        const double covered = static_cast<double>(common) / static_cast<double>(look.ids.size());
        const double score = static_cast<double>(common) / static_cast<double>(all);
        if (covered < 0.75 || score < 0.5) continue;
        std::size_t alike = 0;
        for (const auto& [id, kind] : kinds) {
            const auto there = look.kinds.find(id);
            alike += there != look.kinds.end() && there->second == kind ? 1 : 0;
        }
        const bool sized = look.size == size;
        if (score > bestScore ||
            (score == bestScore && (alike > bestAlike || (alike == bestAlike && sized && !bestSized)))) {
            best = look.number;
            bestScore = score;
            bestAlike = alike;
            bestSized = sized;
        }
    }
    return best;
}

// --- the player -----------------------------------------------------------------------------

// The script's own stack when it runs on the loop's thread, and the two places control
// switches between (the loop's timer, the script's Yield).
struct ScreenPlayer::ScriptStack {
    static constexpr std::size_t kSize = std::size_t{8} << 20; // reserved, touched as used
    static constexpr std::size_t kGuard = 4096;                 // lowest page: an overflow faults

    ScriptStack(ScreenPlayer& person, const std::function<void(ScreenPlayer&)>& script)
        : player(person), run(script) {
        base = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                      -1, 0);
        if (base == MAP_FAILED) throw std::runtime_error("no memory for the script's stack");
        ::mprotect(base, kGuard, PROT_NONE);
#ifdef KV_FIBER_ASAN
        // The mapping may lie where an earlier script's stack lay, whose frames the sanitizer
        // still marks (a script's last frames are never returned from).
        ASAN_UNPOISON_MEMORY_REGION(base, kSize);
#endif
        if (::getcontext(&script_) != 0) throw std::runtime_error("the script's stack could not be made");
        script_.uc_stack.ss_sp = base;
        script_.uc_stack.ss_size = kSize;
        script_.uc_link = nullptr; // Entry never returns: it switches back for the last time
        const auto self = reinterpret_cast<std::uintptr_t>(this);
        ::makecontext(&script_, reinterpret_cast<void (*)()>(&Entry), 2, static_cast<unsigned>(self >> 32),
                      static_cast<unsigned>(self & 0xFFFFFFFFu));
    }
    ~ScriptStack() {
#ifdef KV_FIBER_ASAN
        ASAN_UNPOISON_MEMORY_REGION(base, kSize);
#endif
        ::munmap(base, kSize);
    }
    ScriptStack(const ScriptStack&) = delete;
    ScriptStack& operator=(const ScriptStack&) = delete;

    // From the loop to the script, until it yields or ends.
    void ToScript() {
        started = true;
#ifdef KV_FIBER_ASAN
        __sanitizer_start_switch_fiber(&loopFake, base, kSize);
#endif
        ::swapcontext(&loop, &script_);
#ifdef KV_FIBER_ASAN
        __sanitizer_finish_switch_fiber(loopFake, nullptr, nullptr);
#endif
    }
    // From the script to the loop; `last` when the script has ended (never resumed).
    void ToLoop(bool last) {
#ifdef KV_FIBER_ASAN
        __sanitizer_start_switch_fiber(last ? nullptr : &scriptFake, loopBottom, loopSize);
#else
        (void)last;
#endif
        ::swapcontext(&script_, &loop);
#ifdef KV_FIBER_ASAN
        __sanitizer_finish_switch_fiber(scriptFake, &loopBottom, &loopSize);
#endif
    }

    static void Entry(unsigned high, unsigned low) {
        auto* self = reinterpret_cast<ScriptStack*>((static_cast<std::uintptr_t>(high) << 32) | low);
#ifdef KV_FIBER_ASAN
        __sanitizer_finish_switch_fiber(nullptr, &self->loopBottom, &self->loopSize);
#endif
        self->failure = self->player.RunScript(self->run);
        {
            std::lock_guard lock(self->player.fMutex);
            self->player.fFinished = true;
            self->player.fScriptsTurn = false;
        }
        self->ToLoop(true);
        std::abort(); // not resumed after its end
    }

    ScreenPlayer& player;
    const std::function<void(ScreenPlayer&)>& run;
    void* base = nullptr;
    ucontext_t script_{};
    ucontext_t loop{};
    bool started = false;
    std::string failure;
    void* loopFake = nullptr;
    void* scriptFake = nullptr;
    const void* loopBottom = nullptr;
    std::size_t loopSize = 0;
};

ScreenPlayer::ScreenPlayer(plat::EventLoop& loop, PlayerHands& hands, Options options)
    : fLoop(loop), fHands(hands), fOptions(options) {}

ScreenPlayer::~ScreenPlayer() { fLoop.killTimersOf(this); }

std::string ScreenPlayer::Play(const std::function<void(ScreenPlayer&)>& script) {
    {
        std::lock_guard lock(fMutex);
        fScriptsTurn = false;
        fAbort = false;
        fFinished = false;
    }
    return fOptions.scriptOnLoopThread ? PlayOnLoopThread(script) : PlayOnThread(script);
}

std::string ScreenPlayer::RunScript(const std::function<void(ScreenPlayer&)>& script) {
    std::string failure;
    try {
        if (!fAbort) script(*this);
    } catch (const Aborted&) {
        failure = "the program's loop ended before the script did; " + Describe();
    } catch (const std::exception& error) {
        failure = error.what();
    }
    return failure;
}

std::string ScreenPlayer::PlayOnThread(const std::function<void(ScreenPlayer&)>& script) {
    std::string failure;
    std::thread person([&] {
        {
            std::unique_lock lock(fMutex);
            fTurn.wait(lock, [&] { return fScriptsTurn || fAbort; });
        }
        failure = RunScript(script);
        std::lock_guard lock(fMutex);
        fFinished = true;
        fScriptsTurn = false;
        fTurn.notify_all();
    });
    fWaitsSeen = fLoop.waits();
    fLoop.setWatchTimer(this, 1, fOptions.periodMs);
    fLoop.runUntil([&] {
        std::lock_guard lock(fMutex);
        return fFinished;
    });
    fLoop.killTimersOf(this);
    {
        // The loop ended first (a quit, or a headless loop with nothing left to do): the
        // script's next turn ends it.
        std::unique_lock lock(fMutex);
        fAbort = true;
        fScriptsTurn = true;
        fTurn.notify_all();
        fTurn.wait(lock, [&] { return fFinished; });
    }
    person.join();
    return failure;
}

std::string ScreenPlayer::PlayOnLoopThread(const std::function<void(ScreenPlayer&)>& script) {
    fStack = std::make_unique<ScriptStack>(*this, script);
    fWaitsSeen = fLoop.waits();
    fLoop.setWatchTimer(this, 1, fOptions.periodMs);
    fLoop.runUntil([&] { return fFinished; });
    fLoop.killTimersOf(this);
    if (!fFinished) {
        // The loop ended first: a script that has begun ends at its next Yield (it throws),
        // one that has not is never begun.
        fAbort = true;
        if (fStack->started) {
            fScriptsTurn = true;
            fStack->ToScript();
        }
        fFinished = true;
    }
    std::string failure = std::move(fStack->failure);
    fStack.reset();
    return failure;
}

void ScreenPlayer::LetScriptRun(std::unique_lock<std::mutex>& lock) {
    fScriptsTurn = true;
    if (fStack) {
        lock.unlock();
        fStack->ToScript();
        lock.lock();
        return;
    }
    fTurn.notify_all();
    fTurn.wait(lock, [&] { return !fScriptsTurn; });
}

void ScreenPlayer::LetLoopRun(std::unique_lock<std::mutex>& lock) {
    fScriptsTurn = false;
    if (fStack) {
        lock.unlock();
        fStack->ToLoop(false);
        lock.lock();
        return;
    }
    fTurn.notify_all();
    fTurn.wait(lock, [&] { return fScriptsTurn; });
}

void ScreenPlayer::onTimer(std::uint32_t) {
    // The person takes a turn only once the program has had nothing left to do since the
    // last one: on a busy or slow machine the heartbeat comes due while the program still
    // works (and would starve its idle work), so a turn there would see a screen half built
    // and count a pass the program never had. On the headless backend the virtual clock
    // moves only when the loop waits, so every heartbeat is such a turn.
    const std::uint64_t waits = fLoop.waits();
    if (waits == fWaitsSeen) return;
    fWaitsSeen = waits;
    ++fPassCount;
    Look();
    std::unique_lock lock(fMutex);
    if (fFinished) return;
    LetScriptRun(lock);
    // The script has ended: every loop, nested ones too, unwinds.
    if (fFinished) fLoop.quit(0);
}

void ScreenPlayer::Yield() {
    std::unique_lock lock(fMutex);
    LetLoopRun(lock);
    if (fAbort) throw Aborted{};
}

void ScreenPlayer::Look() {
    // A sight is told on its third pass, when the screen or window has been drawn.
    constexpr int kDrawnPasses = 3;
    const std::int16_t screen = Screen();
    if (screen != 0 && ++fScreens[screen] == kDrawnPasses && onFirstSight) onFirstSight(screen);
    if (!fOptions.catalogue) return;
    for (const SeenWindow& window : Windows()) {
        if (window.templateNumber == 0) continue;
        if (++fWindows[window.templateNumber] == kDrawnPasses && onFirstSight) onFirstSight(window.templateNumber);
    }
}

void ScreenPlayer::Pass(int count) {
    for (int i = 0; i < count; ++i) Yield();
}

void ScreenPlayer::Rest(std::uint32_t ms) {
    // The loop waits in this timer's handler for the script's turn to end, so its timers
    // can be set from here: one turn after `ms`, then the usual turns again.
    fLoop.setWatchTimer(this, 1, ms);
    Yield();
    fLoop.setWatchTimer(this, 1, fOptions.periodMs);
}

void ScreenPlayer::WaitUntil(const std::string& what, const std::function<bool()>& done, int passes) {
    const int bound = passes < 0 ? fOptions.passes : passes;
    for (int pass = 0; !done(); ++pass) {
        if (pass >= bound) Fail("waited " + std::to_string(bound) + " loop passes for " + what);
        Yield();
    }
}

void ScreenPlayer::Fail(const std::string& what) const {
    throw PlayFailure(what + "; " + Describe() + (fLastAction.empty() ? "" : "; the person's last act: " + fLastAction));
}

void ScreenPlayer::MoveTo(Point canvas) {
    if (!fHands.Move(canvas)) Fail("the pointer could not move to " + std::to_string(canvas.h) + "," + std::to_string(canvas.v));
    Yield();
}

void ScreenPlayer::Click(Point canvas, plat::MouseButton button) {
    fLastAction = "a click at " + std::to_string(canvas.h) + "," + std::to_string(canvas.v) + " on screen " +
                  std::to_string(Screen());
    if (!fHands.Move(canvas)) Fail("the pointer could not move to " + std::to_string(canvas.h) + "," + std::to_string(canvas.v));
    Yield();
    if (!fHands.Press(canvas, button)) Fail("the press at " + std::to_string(canvas.h) + "," + std::to_string(canvas.v) + " was refused");
    Yield();
    if (!fHands.Release(canvas, button)) Fail("the release was refused");
    Yield();
}

void ScreenPlayer::ClickView(std::int32_t id) {
    TView* view = Find(id, true);
    if (!view) Fail("no window shows the view \"" + TagText(id) + "\"");
    const Rect rect = CanvasRect(view);
    Click(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    fLastAction = "a click on \"" + TagText(id) + "\" at " + std::to_string((rect.left + rect.right) / 2) + "," +
                  std::to_string((rect.top + rect.bottom) / 2);
}

void ScreenPlayer::ClickAt(TView* view, Point local, plat::MouseButton button) {
    const Rect rect = CanvasRect(view);
    Click(Point{rect.left + local.h, rect.top + local.v}, button);
}

void ScreenPlayer::PressKey(plat::VirtualKey key) {
    fLastAction = "the key " + std::to_string(key);
    if (!fHands.Key(key, true) || !fHands.Key(key, false)) Fail("the key " + std::to_string(key) + " was refused");
    Yield();
}

void ScreenPlayer::Type(const std::string& text) {
    for (char c : text) {
        if (!fHands.Text(std::string(1, c))) Fail("typing was refused");
        Yield();
    }
}

namespace {
bool SeenOnScreen(TView* view);
} // namespace

bool ScreenPlayer::AnswerNotice() {
    for (TWindow* window : gWindowList) {
        if (!window->IsModal() || !window->IsVisible()) continue;
        // A plain picture button ("okay" on the civilian's report) is hidden until pressed.
        TView* okay = window->FindSubView(MakeId("okay"));
        if (!okay || !okay->IsEnabled() || !SeenOnScreen(okay)) continue;
        const Rect rect = CanvasRect(okay);
        Click(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        return true;
    }
    return false;
}

void ScreenPlayer::OnLoop(const std::string& what, std::function<void()> work, int passes) {
    struct Outcome {
        bool started = false;
        bool ended = false;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    // Posted during the script's turn, while the loop waits for it: the loop takes it up as
    // the first item of its next step.
    fLoop.post([outcome, work = std::move(work)] {
        outcome->started = true;
        try {
            work();
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->ended = true;
    });
    const int bound = passes < 0 ? fOptions.passes : passes;
    for (int pass = 0; !outcome->ended; ++pass) {
        if (pass >= bound) Fail("waited " + std::to_string(bound) + " loop passes for " + what + " to end on the loop");
        // Only the notices the work poses are answered: a click made before the loop has
        // taken the work up would land on whatever the work then shows.
        if (!outcome->started || !AnswerNotice()) Yield();
    }
    if (outcome->error) std::rethrow_exception(outcome->error);
}

// --- seeing ----------------------------------------------------------------------------------

std::int16_t ScreenPlayer::Screen() { return Services().viewMgr ? Services().viewMgr->CurrentScreen() : 0; }

namespace {

// A view a person can see: its superviews are shown up to its window, which is on screen. A
// plain picture button hides itself (its look is painted behind it) and still takes clicks.
bool SeenOnScreen(TView* view) {
    if (!view) return false;
    TWindow* window = view->GetWindow();
    if (!window || !window->IsVisible()) return false;
    TView* above = view->GetSuperView();
    return !above || above == window || above->IsVisible();
}

void Collect(TView* view, std::vector<SeenView>& out) {
    TSubViewIterator each(view);
    for (TView* sub = each.First(); sub; sub = each.Next()) {
        out.push_back(SeenView{sub->GetId(), ScreenPlayer::CanvasRect(sub), sub->IsShown(), sub->IsEnabled()});
        if (sub->IsShown()) Collect(sub, out);
    }
}

void AllIds(TView* view, std::set<std::int32_t>& ids, std::map<std::int32_t, std::string>& kinds) {
    TSubViewIterator each(view);
    for (TView* sub = each.First(); sub; sub = each.Next()) {
        ids.insert(sub->GetId());
        if (const TClassRecord* kind = sub->GetRuntimeClass()) kinds.emplace(sub->GetId(), kind->name);
        AllIds(sub, ids, kinds);
    }
}

} // namespace

Rect ScreenPlayer::CanvasRect(TView* view) {
    Point corner{0, 0};
    view->LocalToGlobal(corner);
    if (TWindow* window = view->GetWindow(); window && window != view) {
        const Point at = window->GetLocation();
        corner.h += at.h;
        corner.v += at.v;
    }
    const Point size = view->GetSize();
    return Rect{corner.h, corner.v, corner.h + size.h, corner.v + size.v};
}

TView* ScreenPlayer::Find(std::int32_t id, bool takingClicks) {
    for (TWindow* window : gWindowList) {
        if (!window->IsVisible()) continue;
        TView* view = window->FindSubView(id);
        if (!view || view == window || !SeenOnScreen(view) || (takingClicks && !view->IsEnabled())) continue;
        const Rect rect = CanvasRect(view);
        // Parked views wait off the canvas.
        if (!rect.intersect(Rect{0, 0, 640, 480}).isEmpty()) return view;
    }
    return nullptr;
}

std::vector<SeenWindow> ScreenPlayer::Windows() const {
    std::vector<SeenWindow> seen;
    for (TWindow* window : gWindowList) {
        if (!window->IsVisible()) continue;
        SeenWindow look;
        look.window = window;
        const Point at = window->GetLocation();
        const Point size = window->GetSize();
        look.canvas = Rect{at.h, at.v, at.h + size.h, at.v + size.v};
        look.modal = window->IsModal() != 0 && window->IsPosed();
        Collect(window, look.views);
        if (fOptions.catalogue) {
            std::set<std::int32_t> ids;
            std::map<std::int32_t, std::string> kinds;
            AllIds(window, ids, kinds);
            look.templateNumber = fOptions.catalogue->MatchWindow(size, ids, kinds);
        }
        seen.push_back(std::move(look));
    }
    return seen;
}

std::string ScreenPlayer::Describe() const {
    std::ostringstream text;
    text << "screen " << Screen() << "; windows:";
    const std::vector<SeenWindow> windows = Windows();
    if (windows.empty()) text << " none";
    for (const SeenWindow& window : windows) {
        text << " [" << (window.templateNumber ? std::to_string(window.templateNumber) : std::string("?")) << " at "
             << window.canvas.left << "," << window.canvas.top << (window.modal ? " modal" : "") << ":";
        int listed = 0;
        for (const SeenView& view : window.views) {
            if (!view.enabled || !view.shown || view.id == kBlankId) continue;
            if (++listed > 12) {
                text << " ...";
                break;
            }
            text << " \"" << TagText(view.id) << "\"";
        }
        text << "]";
    }
    return text.str();
}
