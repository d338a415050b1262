// Every button of every screen and window says what it does: the program is started headless,
// a new game begun, and then every template of assets/templates/ is built as the game would
// build it, shown on the canvas and drawn, while every text written there is read with the
// place it was written. A text on a button, just under it or just right of it is its label;
// the table of support/ButtonLabels.h gives, for each labelled button, what its tag does and
// the words its label must read. A label shuffled onto another button, a button given another
// action, a new label the table does not know or a label gone all fail, naming the template;
// so do a label beside its button that is written over part of it and any text (a caption,
// a value) that runs into the one written beside it on its line. Every text an info bar may
// show, on each template and on the screens as the game fills them, stands on one line of
// the bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "framework/Behaviors.h"
#include "framework/Book.h"
#include "framework/Control.h"
#include "framework/DeluxeText.h"
#include "framework/EditText.h"
#include "framework/PictureButton.h"
#include "framework/PushButton.h"
#include "framework/ToggleButton.h"
#include "framework/UpDownPictureButton.h"
#include "screens/setup/RadioText.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Platform.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "screens/army/UnitReports.h"
#include "screens/city/CityProductionView.h"
#include "screens/trade/OfferDesk.h"
#include "economy/Country.h"
#include "economy/Tables.h"
#include "map/Unit.h"
#include "engine/SimMgr.h"
#include "screens/menus/OptionsScreens.h"
#include "screens/toolbar/UnitToolbars.h"
#include "support/ButtonLabels.h"
#include "support/DiplomacyWalkSupport.h"
#include "support/Playthrough.h"
#include "routes/RoutesProgram.h"

namespace button_labels_test {

namespace {

using button_labels::Box;

Box BoxOf(const Rect& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// A text written on the canvas.
struct Written {
    std::string text;
    Box box;
};

bool IsButton(TView* view) {
    // A plain control is a click zone (the title's and the set-up screens' choices).
    if (typeid(*view) == typeid(TControl)) return true;
    return dynamic_cast<TPictureButton*>(view) || dynamic_cast<TUpDownPictureButton*>(view) || dynamic_cast<TClickZone*>(view) ||
           dynamic_cast<TToggleButton*>(view) || dynamic_cast<TButton*>(view) || dynamic_cast<TPushButton*>(view) ||
           dynamic_cast<TPageCorner*>(view) || dynamic_cast<TTwoPicSlider*>(view) || dynamic_cast<TNumberedArrowButton*>(view);
}

// Views whose texts are values, passing help or their own choices, not labels: numbers and
// fields, info bars, lines of text chosen by a click.
bool WritesValues(TView* view) {
    return dynamic_cast<TEditText*>(view) || dynamic_cast<TInfoBarText*>(view) || dynamic_cast<TRadioText*>(view);
}

void Walk(TView* view, const std::function<void(TView*)>& visit) {
    visit(view);
    TSubViewIterator each(view);
    for (TView* sub = each.First(); each.More(); sub = each.Next()) Walk(sub, visit);
}

std::string TagText(std::int32_t id) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((id >> shift) & 0xFF);
    return s;
}

// A labelled button as found: its template, state, tag and label.
struct Found {
    int templateNumber;
    int state;
    std::string tag;
    std::string label;
    TView* view;
    // Label texts that stand beside the button yet cover part of it.
    std::vector<std::string> overlapping;
};

bool Inside(const Box& outer, const Box& b) {
    return b.CentreH() >= outer.left && b.CentreH() < outer.right && b.CentreV() >= outer.top && b.CentreV() < outer.bottom;
}

// Two texts written on one line, one running into the other: their boxes meet, and each
// reaches over the middle of the other's height.
bool RunsInto(const Box& a, const Box& b) {
    const bool level = a.top < b.CentreV() && b.CentreV() < a.bottom && b.top < a.CentreV() && a.CentreV() < b.bottom;
    return level && a.left < b.right && b.left < a.right;
}

// The labels of the buttons of the window, drawn afresh while its texts are read; the texts
// written into one another go to `collisions`.
std::vector<Found> ReadLabels(TWindow* window, int number, int state, std::vector<std::string>& collisions) {
    std::vector<Written> written;
    const pixel::Surface& canvas = plat::Current().display().canvas();
    const TextDrawnReader previous = SetTextDrawnReader([&](const pixel::Surface& surface, std::string_view text, const Rect& box) {
        if (surface.bits() != canvas.bits() || text.empty()) return;
        // A text written again a pixel or two away is its shadow or its drop-shadow copy.
        const Box at = BoxOf(box);
        const bool copy = std::any_of(written.begin(), written.end(), [&](const Written& w) {
            return w.text == text && std::abs(w.box.left - at.left) <= 2 && std::abs(w.box.top - at.top) <= 2;
        });
        if (!copy) written.push_back(Written{std::string(text), at});
    });
    window->ForceRedraw();
    window->Update();
    SetTextDrawnReader(previous);
    for (std::size_t i = 0; i < written.size(); ++i)
        for (std::size_t j = i + 1; j < written.size(); ++j)
            if (RunsInto(written[i].box, written[j].box))
                collisions.push_back("\"" + written[i].text + "\" and \"" + written[j].text + "\" are written into each other");

    std::vector<std::pair<TView*, Box>> buttons;
    std::vector<Box> values;
    const Box screen{0, 0, 640, 480};
    Walk(window, [&](TView* view) {
        const Box at = BoxOf(ScreenPlayer::CanvasRect(view));
        if (at.right <= screen.left || at.left >= screen.right || at.bottom <= screen.top || at.top >= screen.bottom) return;
        if (IsButton(view)) buttons.emplace_back(view, at);
        if (WritesValues(view)) values.push_back(at);
    });
    // A text labels the nearest button it labels; failing any, both buttons of a pair it is
    // centred on.
    std::map<TView*, std::vector<const Written*>> labels;
    for (const Written& w : written) {
        if (std::any_of(values.begin(), values.end(), [&](const Box& v) { return Inside(v, w.box); })) continue;
        TView* best = nullptr;
        int bestDistance = 0;
        for (const auto& [button, b] : buttons) {
            if (!button_labels::Labels(w.box, b)) continue;
            const int distance = Inside(b, w.box) ? -1 : std::abs(w.box.CentreH() - b.CentreH()) + std::abs(w.box.CentreV() - b.CentreV());
            if (!best || distance < bestDistance) best = button, bestDistance = distance;
        }
        if (best) {
            labels[best].push_back(&w);
            continue;
        }
        for (const auto& [a, boxA] : buttons)
            for (const auto& [b, boxB] : buttons) {
                Box both;
                if (a != b && button_labels::Pair(boxA, boxB, both) && button_labels::CentredUnder(w.box, both)) {
                    labels[a].push_back(&w);
                    labels[b].push_back(&w);
                }
            }
    }
    std::vector<Found> found;
    for (auto& [button, texts] : labels) {
        std::sort(texts.begin(), texts.end(), [](const Written* a, const Written* b) {
            return std::tie(a->box.top, a->box.left) < std::tie(b->box.top, b->box.left);
        });
        std::string label;
        std::vector<std::string> overlapping;
        const Box at = BoxOf(ScreenPlayer::CanvasRect(button));
        for (const Written* w : texts) {
            label += (label.empty() ? "" : " / ") + w->text;
            const bool on = Inside(at, w->box);
            const bool meets = w->box.left < at.right && at.left < w->box.right && w->box.top < at.bottom && at.top < w->box.bottom;
            if (!on && meets) overlapping.push_back(w->text);
        }
        found.push_back(Found{number, state, TagText(button->GetId()), label, button, overlapping});
    }
    return found;
}

// What the game is given while a template is built, so that the template shows its labels as
// a player meets them: the end-of-turn warning with all four of its requests.
class Preparation {
public:
    explicit Preparation(int number) {
        if (number == 2021 && gSimMgr) {
            fFlags = gSimMgr->fFlags;
            gSimMgr->fFlags |= 0x1111;
            fRestore = true;
        }
    }
    ~Preparation() {
        if (fRestore) gSimMgr->fFlags = fFlags;
    }
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

private:
    std::int32_t fFlags = 0;
    bool fRestore = false;
};

// The states a built template is read in, each a step on its window: the diplomacy screen
// with each of its five panels, then its information panel on a minor selected on the map,
// the offer desk with an offer, the civilian's report with a civilian.
std::vector<std::function<void(TWindow*)>> States(int number) {
    if (number == 2008) {
        std::vector<std::function<void(TWindow*)>> states;
        for (std::int32_t panel = 0; panel < TDiplomacyMapView::kPanelCount; ++panel)
            states.push_back([panel](TWindow* window) {
                if (auto* map = dynamic_cast<TDiplomacyMapView*>(window->FindSubView(MakeId("main")))) map->SelectPanel(panel);
            });
        states.push_back([](TWindow* window) {
            auto* map = dynamic_cast<TDiplomacyMapView*>(window->FindSubView(MakeId("main")));
            if (!map) return;
            map->SelectPanel(0);
            // The first free minor the map shows, clicked.
            PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
            CDib* pattern = handle && *handle ? (*handle)->dib : nullptr;
            for (std::int16_t c = kFirstMinorId; pattern && c < TDiplomacyMapView::kCountries; ++c) {
                const TCountry* minor = Country(c);
                const Point at = minor && minor->Overlord() < 100 ? CountryPointToClick(*map, c, pattern) : Point{-1, -1};
                if (at.h < 0) continue;
                map->DoMouseCommand(at, nullptr, 0, 0);
                break;
            }
            if (handle) DisposePicture(handle);
        });
        return states;
    }
    if (number == 8500)
        return {[](TWindow* window) {
            if (auto* desk = dynamic_cast<TOfferDeskPicture*>(window->FindSubView(MakeId("main"))))
                desk->ShowOffer(gSimMgr->fLocalPower, kFirstMinorId, 12, 30, kCannedFood);
        }};
    if (number == 3012)
        return {[](TWindow* window) {
            if (auto* report = dynamic_cast<TCivReport*>(window->FindSubView(MakeId("DLOG")))) {
                auto* civilian = new TCivUnit();
                civilian->Init(0, -1, gSimMgr->fLocalPower);
                report->SetUnit(*civilian);
                FreeObject(civilian);
            }
        }};
    return {[](TWindow*) {}};
}

// The diplomacy map's click action and parameter once the button is chosen on its panel
// (kActionKept, -1 when it keeps the action chosen before).
std::pair<int, int> PanelAction(TView* button) {
    TView* panel = button->GetSuperView() ? button->GetSuperView()->GetSuperView() : nullptr;
    auto* map = panel ? dynamic_cast<TDiplomacyMapView*>(panel->GetSuperView()) : nullptr;
    if (!map) return {-1, -1};
    // A choice no button makes, so that a button that keeps the action is seen to.
    map->SetClickAction(TDiplomacyMapView::kActionNone);
    panel->DoEvent(kEventRadio, button, nullptr);
    const int action = map->GetClickAction();
    if (action == TDiplomacyMapView::kActionNone) return {button_labels::kActionKept, -1};
    return {action, action >= 7 && action <= 11 ? map->GetActionParameter() : -1};
}

// The texts the window's info bar may show: every view's hover text and every hover area's,
// and the city's buildings' hover texts.
std::vector<std::string> InfoBarTexts(TWindow* window) {
    std::vector<std::string> texts;
    const auto add = [&](const std::string& text) {
        if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    };
    Walk(window, [&](TView* view) {
        add(view->GetHelpText());
        if (auto* area = dynamic_cast<TInfoBarBehavior*>(view->GetBehavior())) add(area->fHelpText);
        if (auto* city = dynamic_cast<TCityProductionView*>(view))
            for (std::int16_t b = 0; b < kBuildingCount; ++b) add(city->HoverText(b));
    });
    return texts;
}

// Each text the window's info bars may show is shown in each bar in turn. A bar fits a text
// to one line, down to its smallest size; one it cannot (wrapped onto a second line, crammed
// against the bar's edge or cut by it) goes to `faults`.
void CheckInfoBarTexts(TWindow* window, const std::string& where, std::vector<std::string>& faults) {
    std::vector<TInfoBarText*> bars;
    Walk(window, [&](TView* view) {
        if (auto* bar = dynamic_cast<TInfoBarText*>(view)) bars.push_back(bar);
    });
    if (bars.empty()) return;
    const std::vector<std::string> texts = InfoBarTexts(window);
    for (TInfoBarText* bar : bars) {
        const std::string shown = bar->Text();
        for (const std::string& text : texts) {
            bar->ShowText(text);
            const std::int32_t height = bar->GetTextHeight();
            bar->SetTextQuiet("X"); // one line at the size the text was fitted to
            const std::int32_t line = bar->GetTextHeight();
            if (height > line || height > bar->GetSize().v)
                faults.push_back(where + ": the info bar '" + TagText(bar->GetId()) + "' (" + std::to_string(bar->GetSize().h) +
                                 " wide) cannot show \"" + text + "\" on one line");
        }
        bar->ShowText(shown);
    }
}

class ButtonLabels : public RoutesProgram {};

TEST_F(ButtonLabels, EveryLabelledButtonOfEveryTemplateReadsWhatItsTagDoes) {
    using button_labels::Row;
    std::vector<std::string> faults;
    std::set<const Row*> met;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartAGameToItsFirstMap(person, choices, log);
        for (const std::int16_t number : fCatalogue.Numbers()) {
            TWindow* window = nullptr;
            {
                const Preparation prepared(number);
                TView* built = gViewFactory->CreateView(number, 0);
                if (!built) {
                    faults.push_back("template " + std::to_string(number) + " is not built");
                    continue;
                }
                window = dynamic_cast<TWindow*>(built);
                if (!window) {
                    // A screen stands in a window of the whole canvas, as the main frame holds it.
                    built->Free();
                    window = new TWindow();
                    window->IView(0, nullptr, Point{0, 0}, Point{640, 480}, 0, 0, 1);
                    window->SetTemplateWindow(2, 0, 0);
                    gViewFactory->CreateViewIn(0, window, number, Point{0, 0});
                }
            }
            window->Open();
            int state = 0;
            for (const auto& set : States(number)) {
                set(window);
                std::vector<std::string> collisions;
                const std::vector<Found> labels = ReadLabels(window, number, state, collisions);
                for (const std::string& collision : collisions)
                    faults.push_back("template " + std::to_string(number) + (state ? " (state " + std::to_string(state) + ")" : "") +
                                     ": " + collision);
                CheckInfoBarTexts(window, "template " + std::to_string(number) + (state ? " (state " + std::to_string(state) + ")" : ""),
                                  faults);
                for (const Found& f : labels) {
                    const std::string where = "template " + std::to_string(number) + (state ? " (state " + std::to_string(state) + ")" : "") +
                                              ", button '" + f.tag + "'";
                    const Row* row = nullptr;
                    for (const Row& r : button_labels::Table())
                        if (r.templateNumber == number && r.state == state && f.tag == r.tag && r.source == button_labels::Source::kDrawn &&
                            !met.count(&r) && (!row || f.label == r.label))
                            row = &r;
                    if (!row) {
                        faults.push_back(where + " is labelled \"" + f.label + "\", which the table does not know");
                        continue;
                    }
                    met.insert(row);
                    for (const std::string& text : f.overlapping)
                        faults.push_back(where + " (" + row->does + ") is partly covered by its label \"" + text + "\"");
                    if (f.label != row->label)
                        faults.push_back(where + " (" + row->does + ") is labelled \"" + f.label + "\", not \"" + row->label + "\"");
                    if (row->help && f.view->GetHelpText() != row->help)
                        faults.push_back(where + " (" + row->does + ") has the hover help \"" + f.view->GetHelpText() + "\"");
                    if (row->action != -1) {
                        const auto [action, parameter] = PanelAction(f.view);
                        if (action != row->action || parameter != row->parameter)
                            faults.push_back(where + " (" + row->does + ") sets action " + std::to_string(action) + " parameter " +
                                             std::to_string(parameter));
                    }
                }
                ++state;
            }
            window->CloseAndFree();
        }
    });
    ASSERT_EQ(failure, "");
    for (const Row& r : button_labels::Table())
        if (r.source == button_labels::Source::kDrawn && !met.count(&r))
            faults.push_back("template " + std::to_string(r.templateNumber) + ", button '" + r.tag + "' (" + r.does +
                             ") shows no label; the table says \"" + r.label + "\"");
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Every text an info bar may show on the screens a player meets, filled as the game fills
// them, stands on one line of the bar: the city's food hover text and the transport rows'
// wrapped onto a second line, against the bar's lower edge.
TEST_F(ButtonLabels, EveryTextAScreensInfoBarMayShowFitsTheBar) {
    std::vector<std::string> faults;
    int screens = 0;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartAGameToItsFirstMap(person, choices, log);
        const auto check = [&](const std::string& where) {
            TView* bar = ScreenPlayer::Find(MakeId("curs"));
            if (!bar || !bar->GetWindow()) {
                faults.push_back(where + " shows no info bar");
                return;
            }
            ++screens;
            CheckInfoBarTexts(bar->GetWindow(), where, faults);
        };
        check("the map");
        const struct {
            std::int32_t button;
            std::int16_t screen;
            const char* name;
        } routes[] = {{MakeId("city"), 2011, "the city"}, {MakeId("tran"), 2014, "the transport screen"},
                      {MakeId("dipl"), 2008, "the diplomacy screen"}};
        for (const auto& route : routes) {
            OpenFromMap(person, route.button, route.screen);
            check(route.name);
            LeaveToMap(person);
        }
        person.ClickView(MakeId("trad"));
        Await(person, "the Board of Trade", [] {
            const std::int16_t screen = ScreenPlayer::Screen();
            return (screen == 2009 || screen == 2010) && ScreenPlayer::Find(MakeId("end "), true);
        });
        check("the Board of Trade");
        LeaveToMap(person);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(screens, 5);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

} // namespace

} // namespace button_labels_test
