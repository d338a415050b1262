/*
 * Holds the volume slider and three screens that use the game manager: preferences, the game menu
 * and the information panel. The slider turns a pointer height into a level and the level into a
 * volume, writing the preference words and the sound player as it is moved. The preferences screen
 * fills its boxes and sliders from those words and writes them back on "okay". The menu and the
 * panel mostly turn a button's tag into a phase for the game manager, with a message where there
 * is nothing to show.
 */
#include "screens/menus/OptionsScreens.h"

#include <algorithm>
#include <string>

#include "engine/SimMgr.h"
#include "framework/DeluxeText.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/UpDownPictureButton.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "host/SoundPlayer.h"
#include "screens/ViewHelpers.h"
#include "screens/map/GWorldPartView.h"
#include "services/Preferences.h"
#include "services/Services.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TTwoPicSlider, TControl)
KV_IMPLEMENT_CLASS(TGamePreferencesPicture, TPicture)
KV_IMPLEMENT_CLASS(TFlagOptionsPicture, TPicture)
KV_IMPLEMENT_CLASS(TGameInfoPicture, TPicture)

namespace {

constexpr std::int32_t kClickEvent = 10;
constexpr std::int32_t kToggledEvent = 4;
constexpr std::int16_t kMusicEmptyPicture = 4150;
constexpr std::int16_t kSoundEmptyPicture = 4152;
// Full volume in the stored preference words: music runs 0..255, sound 0..100. The same scale must
// be used to set a level and to read it back.
constexpr std::int32_t kMusicScale = 255;
constexpr std::int32_t kSoundScale = 100;
constexpr std::int16_t kInfoList = 10071;
// Left justification that ignores the text direction.
constexpr std::int16_t kForcedLeft = -2;

std::int32_t SourceTag(TEventHandler* source) { return source ? source->GetId() : kBlankId; }

// Null when the installed sound hook is not a TSoundPlayer; callers then store the preference
// without applying it.
TSoundPlayer* SoundPlayer() { return dynamic_cast<TSoundPlayer*>(&SoundHook()); }

PreferenceWords* Words() { return gSimMgr ? &gSimMgr->fPrefs : nullptr; }

// Raises the drawing layer's top-down request while it lives.
struct TopDownWorlds {
    // A counter rather than a flag, so nested scopes work: the request ends when the outermost one
    // closes. Copies are forbidden because each would lower the count without having raised it.
    TopDownWorlds() { ++gTopDownDibDepth; }
    ~TopDownWorlds() { --gTopDownDibDepth; }
    TopDownWorlds(const TopDownWorlds&) = delete;
    TopDownWorlds& operator=(const TopDownWorlds&) = delete;
};

// Copies image rows `source` of one world to the same rows of another.
void CopyWorldRows(GWorldPtr from, GWorldPtr to, const Rect& source) {
    // The rectangle is worked out for each world separately, since the same image rows may lie at
    // different places in the two.
    const Rect src = WorldRowsRect(source, from);
    const Rect dst = WorldRowsRect(source, to);
    CopyBits(&from->portBits, &to->portBits, &src, &dst, kCopyMode, nullptr);
}

} // namespace

// --- the slider ----------------------------------------------------------------------------

TTwoPicSlider::TTwoPicSlider(const TTwoPicSlider& other) : TControl(other), fLevel(other.fLevel), fKind(other.fKind) {}

// Leaves the pointers null, so it can run again, as it does when pictures are reloaded and later
// in Free.
void TTwoPicSlider::DisposeWorlds() {
    for (GWorldPtr* world : {&fFullWorld, &fEmptyWorld, &fBuffer}) {
        if (*world) DisposeGWorld(*world);
        *world = nullptr;
    }
}

// The worlds go first, while the object is still whole; the base's Free comes last.
void TTwoPicSlider::Free() {
    DisposeWorlds();
    TControl::Free();
}

void TTwoPicSlider::LoadPictures(std::int16_t base) {
    DisposeWorlds();
    // All three worlds keep their rows top-down: the slider copies rows between them, and a
    // copy from a bottom-up world into a top-down one turns the rows upside down.
    const TopDownWorlds topDown;
    // The pictures come in pairs, the empty one at the base number and the full one right after
    // it: base 4150 loads 4150 and 4151.
    fFullWorld = NewGWorldFromPicture(static_cast<std::int16_t>(base + 1));
    fEmptyWorld = NewGWorldFromPicture(base);
    // The buffer takes the view's size at this moment, so a slider that is resized needs its
    // pictures loaded again.
    fBuffer = MakeOffscreenWorld(8, Rect{0, 0, GetSize().h, GetSize().v});
}

void TTwoPicSlider::SetLevelFor(std::int32_t value, std::int32_t scale) {
    const std::int32_t height = GetSize().v;
    // On a slider 100 high, 128 of 255 gives 12800 / 255 = 50. The clamp keeps stored values
    // beyond the scale within the slider.
    const std::int32_t level = scale > 0 ? height * value / scale : 0;
    fLevel = static_cast<std::int16_t>(std::clamp(level, std::int32_t{0}, height));
}

std::int32_t TTwoPicSlider::ValueOn(std::int32_t scale) const {
    const std::int32_t height = GetSize().v;
    // The inverse of SetLevelFor: level 50 of 100 on the 255 scale gives 127. Both divisions round
    // down, so a value need not come back exactly as it was set.
    return height > 0 ? fLevel * scale / height : 0;
}

void TTwoPicSlider::Draw(const Rect&) {
    // Nothing is drawn until LoadPictures has made all three worlds.
    if (!fFullWorld || !fEmptyWorld || !fBuffer) return;
    const std::int16_t width = GetSize().h;
    const std::int16_t height = GetSize().v;
    // The level is counted from the bottom and rows from the top. With height 100 and level 30 the
    // split is 70: rows 0..69 come from the empty picture and 70..99 from the full one. Both parts
    // meet in the buffer, so the view is painted in one step.
    const auto split = static_cast<std::int16_t>(height - fLevel);
    CopyWorldRows(fFullWorld, fBuffer, Rect{0, split, width, height});
    CopyWorldRows(fEmptyWorld, fBuffer, Rect{0, 0, width, split});
    DrawWorldPart(*this, fBuffer, Rect{0, 0, width, height});
}

void TTwoPicSlider::MoveTo(std::int32_t v) {
    const std::int32_t height = GetSize().v;
    // The pointer may leave the slider during a drag, so it is clamped first. On a height of 100,
    // v = 30 gives level 70, and anything above the top gives 100.
    const auto level = static_cast<std::int16_t>(height - std::clamp(v, std::int32_t{0}, height));
    // Without a change of level there is no redraw and no call to the player.
    if (level == fLevel) return;
    fLevel = level;
    ForceRedraw();
    // Draws at once, so that the slider follows the pointer during the drag.
    Update();
    // Music is heard while it plays, so its volume follows each move; the sound volume waits for
    // phase 2 in TrackMouse.
    if (fKind == kMusic) {
        const auto volume = static_cast<std::int16_t>(ValueOn(kMusicScale));
        if (PreferenceWords* words = Words()) (*words)[kPrefMusicVolume] = volume;
        if (TSoundPlayer* player = SoundPlayer()) player->SetMusicVolume(volume);
    }
}

void TTwoPicSlider::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (phase == 0) return;
    MoveTo(current.v);
    // Applied in this phase alone, so the sample does not play at each movement. The volume is set
    // before the sample, which lets the player hear the new setting.
    if (phase == 2 && fKind == kSound) {
        const auto volume = static_cast<std::int16_t>(ValueOn(kSoundScale));
        if (PreferenceWords* words = Words()) (*words)[kPrefSoundVolume] = volume;
        if (TSoundPlayer* player = SoundPlayer()) player->SetVolume(volume);
        SoundHook().PlaySound(kSampleSound, 0, 0);
    }
}

// --- the preferences screen ----------------------------------------------------------------

int TGamePreferencesPicture::OptionWord(int option) {
    // The order matches the ids "opta", "optb" and on, and the caption pairs. The first two words
    // are volumes, which the sliders also write.
    static constexpr int kWords[kOptionCount] = {kPrefMusicVolume, kPrefSoundVolume, kPrefEndTurnAdvisor,
                                                 kPrefBriefings, kPrefTacticalLandBattles};
    return option >= 0 && option < kOptionCount ? kWords[option] : -1;
}

void TGamePreferencesPicture::SetCaption(int option, bool on, bool redraw) {
    // Captions share the option's index: option 2 is "txtc", beside box "optc".
    auto* caption = dynamic_cast<TStaticText*>(FindSubView(MakeId("txta") + option));
    if (!caption) return;
    SetStaticText(caption, 0, 12, kCaptionColour, kJustCenter, nullptr);
    // Each option has two entries, on then off: option 3 uses the first entry plus 6 when on and
    // plus 7 when off.
    const auto entry = static_cast<std::int16_t>(kFirstCaptionEntry + 2 * option + (on ? 0 : 1));
    caption->SetText(GetGameString(kCaptionList, entry), redraw);
    // Centred after the text is set, since the position depends on the new text.
    if (auto* deluxe = dynamic_cast<TDeluxeText*>(caption)) deluxe->CenterVertically(redraw);
}

void TGamePreferencesPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // A copy, with the defaults standing in when there is no game manager.
    const PreferenceWords words = gSimMgr ? gSimMgr->fPrefs : DefaultPreferences();
    for (int option = 0; option < kOptionCount; ++option) {
        TView* caption = FindSubView(MakeId("txta") + option);
        if (caption) caption->SetShown(true, false);
        auto* box = dynamic_cast<TCzechBox*>(FindSubView(MakeId("opta") + option));
        // An option without a check box still gets a caption, always the "on" one.
        if (!box) {
            SetCaption(option, true, false);
            continue;
        }
        box->SetShown(true, false);
        box->SetEnable(true, false);
        const bool on = words[OptionWord(option)] != 0;
        box->SetChecked(on, false);
        SetCaption(option, on, false);
    }
    if (auto* music = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeId("musi")))) {
        music->LoadPictures(kMusicEmptyPicture);
        // Sets the level directly rather than through MoveTo, so opening the screen changes
        // neither the preferences nor the player's volume.
        music->SetLevelFor(words[kPrefMusicVolume], kMusicScale);
        music->fKind = TTwoPicSlider::kMusic;
    }
    if (auto* sound = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeId("soun")))) {
        sound->LoadPictures(kSoundEmptyPicture);
        sound->SetLevelFor(words[kPrefSoundVolume], kSoundScale);
        // The kind decides which preference word and which player volume a drag changes.
        sound->fKind = TTwoPicSlider::kSound;
    }
}

void TGamePreferencesPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t tag = SourceTag(source);
    if (eventNumber == kClickEvent && tag == MakeId("okay")) {
        if (!gSimMgr) return;
        PreferenceWords& words = gSimMgr->fPrefs;
        for (int option = 0; option < kOptionCount; ++option)
            if (auto* box = dynamic_cast<TCzechBox*>(FindSubView(MakeId("opta") + option)))
                words[OptionWord(option)] = box->IsChecked() ? 1 : 0;
        // The sliders are stored after the boxes because options 0 and 1 map to the same two
        // volume words; the slider's value must be the one that stays.
        if (auto* music = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeId("musi"))))
            words[kPrefMusicVolume] = static_cast<std::int16_t>(music->ValueOn(kMusicScale));
        if (auto* sound = dynamic_cast<TTwoPicSlider*>(FindSubView(MakeId("soun"))))
            words[kPrefSoundVolume] = static_cast<std::int16_t>(sound->ValueOn(kSoundScale));
        // Called once all the words hold their final values, and before the game moves on.
        gSimMgr->Preferences(true);
        gSimMgr->PostNextPhase();
        return;
    }
    TControl::DoEvent(eventNumber, source, data);
    // Tags run on from "opta", so "optc" is option 2. The caption is rewritten to match the box's
    // new state.
    if (eventNumber == kToggledEvent && tag >= MakeId("opta") && tag <= MakeId("optz")) {
        const int option = tag - MakeId("opta");
        if (auto* box = dynamic_cast<TCzechBox*>(source)) SetCaption(option, box->IsChecked(), true);
    }
}

// --- the game menu -------------------------------------------------------------------------

void TFlagOptionsPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    for (std::int16_t i = 0; i < 8; ++i) {
        auto* caption = dynamic_cast<TStaticText*>(FindSubView(MakeId("txt0") + i));
        if (!caption) continue;
        // The first caption stands apart as the heading, with its own larger style; the first two
        // are centred and the rest forced left. Each caption's index is also its entry in the
        // list.
        if (i == 0) {
            SetDropShadowTextStyle(caption, 0, 14, 4, 5);
        } else {
            SetDropShadowTextStyle(caption, 0, 12, 5, 3);
        }
        caption->SetJustification(i < 2 ? kJustCenter : kForcedLeft, false);
        caption->SetText(GetGameString(kCaptionList, i), false);
    }
}

void TFlagOptionsPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber != kClickEvent) {
        TControl::DoEvent(eventNumber, source, data);
        return;
    }
    const std::int32_t tag = SourceTag(source);
    // Stays 0 only for "newg", which starts a new game below and never reaches SetPhase.
    std::int32_t phase = 0;
    switch (tag) {
    case MakeId("save"): phase = kOptPhSaveGame; break;
    case MakeId("load"): phase = kOptPhLoadGame; break;
    case MakeId("pref"): phase = kOptPhGameOptions; break;
    case MakeId("cred"): phase = kOptPhCredits; break;
    case MakeId("quit"): phase = kQuitPhase; break;
    case MakeId("newg"): break;
    // An unknown tag goes to the base and returns, so the window stays open.
    default: TControl::DoEvent(eventNumber, source, data); return;
    }
    // The window is dismissed before the phase changes or a new game starts. It is dismissed with
    // the button's own tag, except that "cred" is reported as "okay".
    if (TWindow* window = GetWindow()) window->Dismiss(tag == MakeId("cred") ? MakeId("okay") : tag, 1);
    if (tag == MakeId("newg")) {
        StartNewGame();
    } else if (gSimMgr) {
        gSimMgr->SetPhase(phase);
    }
}

// --- the information panel -----------------------------------------------------------------

void TGameInfoPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // Headers "hdr0".."hdr4" take entries 15..19, and the texts below, "txta".."txtn", take
    // entries 0..13 of the same list.
    for (std::int16_t i = 0; i < 5; ++i)
        SetStaticText(FindSubView(MakeId("hdr0") + i), 0, 12, 0, kJustCenter,
                      GetGameString(kInfoList, static_cast<std::int16_t>(15 + i)).c_str());
    for (std::int16_t i = 0; i < 14; ++i)
        SetStaticText(FindSubView(MakeId("txta") + i), 0, 10, 0, kJustCenter, GetGameString(kInfoList, i).c_str());
}

void TGameInfoPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Clicks also go to the base when there is no game manager, so the cases below can use it
    // without a test.
    if (eventNumber != kClickEvent || !gSimMgr) {
        TControl::DoEvent(eventNumber, source, data);
        return;
    }
    IViewMgr* views = Services().viewMgr;
    switch (SourceTag(source)) {
    case MakeId("butl"):
        // On the first turn a message takes the place of the deal book, and the panel's phase is
        // left as it is.
        if (gSimMgr->TurnNumber() == 1) {
            if (views) views->ShowMessage(GetGameString(10049, 9));
        } else {
            gSimMgr->SetPhase(kOptPhDealBook);
        }
        break;
    case MakeId("butm"):
        // Without an army manager or a new report, the phase stays and a message is shown if there
        // is a view manager.
        if (Services().armyMgr && Services().armyMgr->HasNewBattleReport()) {
            gSimMgr->SetPhase(kOptPhStratBatReport);
        } else if (views) {
            views->ShowMessage(GetGameString(10045, 18));
        }
        break;
    case MakeId("butn"): gSimMgr->SetPhase(kOptPhNewspaper); break;
    case MakeId("okay"): gSimMgr->PostNextPhase(); break;
    default: TControl::DoEvent(eventNumber, source, data); break;
    }
}
