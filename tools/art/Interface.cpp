// The screens' art registered by number: the map screen's frame and tool bar, the common
// buttons and marker strips, the backgrounds of the screens, dialogs and books, and the
// desktop's backdrop. Each number goes to the part that knows it; the result is mapped to
// the game palette, with crisp lettering added where a face carries words.

#include "Gen.h"
#include "art/ScreenParts.h"
#include "art/TextGround.h"

namespace kvtools::art::screens {

namespace {

// Words in the built-in letters, centred in the box, in the palette's ink.
void Letter(Canvas& out, const gfx::PaletteTable& palette, Box b, const char* words) {
    const std::uint8_t ink = Named(palette, "ink");
    out.text(b.x + (b.w - Canvas::TextWidth(words)) / 2, b.y + (b.h - Canvas::TextHeight()) / 2, words, ink);
}

// The diplomacy map's two columns of panel tabs (none chosen) laid into its ground pixel for
// pixel as their own pictures (5001..5005) draw them, so that a tab looks the same on the
// ground and in the column of another chosen tab.
void LayDiplomacyTabs(const ArtRequest& r, Canvas& out) {
    for (const bool right : {false, true}) {
        Image column(40, 120);
        PaintDiplomacyTabs(column, right, -1, 0, 0);
        const ArtRequest own{r.palette, r.number, 40, 120, "opaque", r.label, r.assets};
        Canvas mapped(40, 120, 0);
        panel::Finish(column, own, mapped);
        const int left = right ? 578 : 17, top = 355;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 40; ++x) out.set(left + x, top + y, mapped.get(x, y));
    }
}

bool DrawInterface(const ArtRequest& r, Canvas& out) {
    Image img(r.width, r.height);
    if (!DrawStrip(r, img) && !DrawButton(r, img) && !DrawPiece(r, img) && !DrawBackground(r, img)) return false;
    PaintFaces(img, r.number);
    // The texts the screens set over these pictures are drawn dark, but for the load and
    // save screen's slots, whose chosen line is pale, and the notice and warning windows'
    // texts and the briefing and help window's heading and subject, which are white. The
    // briefing window shows the page of the phase's kind (3000-3002) where its template puts
    // 3000. The terrain help's heading and feature name are white too, and a technology's
    // history writes its story white over the whole of its scroll view: a dark board there.
    const bool notice = r.number == 9421 || (r.number >= 9514 && r.number <= 9516);
    if (r.number == 2370)
        for (const ground::TextSpot& s : ground::ViewSpotsOn(r))
            if (s.className == "TScrollView") ground::DarkLabel(img, s.x0, s.y0, s.x1, s.y1, r.number);
    ground::SetOffTexts(
        img, r,
        [notice](const ground::TextSpot& s) {
            // The new world's all-computer switch shows only in the developer's mode: no label
            // is laid for it, so a player sees no empty box beside the way back.
            if (s.holder == "TSetupRandomMapPicture" && s.tag == "auto") return ground::Ink::Own;
            const bool slot = s.holder == "TLoadSavePicture" && s.tag.rfind("slt", 0) == 0;
            const bool heading = (s.holder == "THelpPicture" && (s.tag == "titl" || s.tag == "subj")) ||
                                 (s.holder == "TTerrainHelpPicture" && (s.tag == "titl" || s.tag == "item")) ||
                                 (s.holder == "TCreditsPicture" && s.tag == "cred");
            // The hall of fame's caption is never written: nothing to set off.
            if (s.holder == "THighScoresPicture" && s.tag == "labl") return ground::Ink::Own;
            return slot ? ground::Ink::Either : notice || heading ? ground::Ink::Light : ground::Ink::Dark;
        },
        r.number == 3001 || r.number == 3002 ? 3000 : 0);
    panel::Finish(img, r, out);
    if (r.number == 5000) LayDiplomacyTabs(r, out);
    for (const Caption& c : CaptionsOf(r.number, r.width, r.height)) Letter(out, r.palette, {c.x, c.y, c.w, c.h}, c.words);
    return true;
}

} // namespace

// Only the numbers of this theme: the army placards (1220-1279), the civilians' portraits
// (1080-1088), the overview markers (1380-1384), the newest warships (1514-1523) and the
// terrain strip (803) are drawn elsewhere.
KV_ART_FAMILY(Backdrop, 273, 273, DrawInterface);
KV_ART_FAMILY(MarkerStrips, 800, 802, DrawInterface);
KV_ART_FAMILY(DiplomacyStripAndScrollBar, 804, 805, DrawInterface);
KV_ART_FAMILY(MapFrame, 1000, 1079, DrawInterface);
KV_ART_FAMILY(MapToolBar, 1089, 1219, DrawInterface);
KV_ART_FAMILY(MapPanels, 1280, 1379, DrawInterface);
// 1513 is the fleet row's ship of class 3 (1510 + class), drawn with the other ships.
KV_ART_FAMILY(MapFleetPanels, 1385, 1512, DrawInterface);
KV_ART_FAMILY(MapModeButtons, 1524, 1599, DrawInterface);
KV_ART_FAMILY(Nomination, 2016, 2016, DrawInterface);
KV_ART_FAMILY(Help, 3000, 3099, DrawInterface);
KV_ART_FAMILY(Book, 3500, 3508, DrawInterface);
// 3509, the combat report's picture, is drawn with the battle's end pictures.
KV_ART_FAMILY(CombatReportButtons, 3510, 3511, DrawInterface);
KV_ART_FAMILY(CombatReportParts, 3516, 3519, DrawInterface);
KV_ART_FAMILY(NewInventionButtons, 2228, 2229, DrawInterface);
KV_ART_FAMILY(TechnologyBook, 2300, 2302, DrawInterface);
KV_ART_FAMILY(TechnologyBookCorners, 2361, 2362, DrawInterface);
KV_ART_FAMILY(TechnologyHistoryWindow, 2370, 2370, DrawInterface);
KV_ART_FAMILY(TacticalScreen, 3800, 3805, DrawInterface);
KV_ART_FAMILY(SeaBattleAimButtons, 3940, 3945, DrawInterface);
KV_ART_FAMILY(TransportButtons, 4020, 4025, DrawInterface);
KV_ART_FAMILY(BattleDetailBook, 4068, 4071, DrawInterface);
KV_ART_FAMILY(BattleReport, 4100, 4107, DrawInterface);
KV_ART_FAMILY(QueryAndPreferences, 4120, 4162, DrawInterface);
KV_ART_FAMILY(MultiplayerSetup, 4200, 4201, DrawInterface);
KV_ART_FAMILY(Status, 4300, 4310, DrawInterface);
KV_ART_FAMILY(StatusButtons, 4318, 4330, DrawInterface);
KV_ART_FAMILY(GameSetup, 4500, 4699, DrawInterface);
KV_ART_FAMILY(DiplomacyMap, 5000, 5199, DrawInterface);
KV_ART_FAMILY(Paddle, 7200, 7200, DrawInterface);
KV_ART_FAMILY(EngineerButtons, 7210, 7219, DrawInterface);
KV_ART_FAMILY(DiplomacyDesk, 8400, 8405, DrawInterface);
KV_ART_FAMILY(Newspaper, 8452, 8456, DrawInterface);
KV_ART_FAMILY(RelationBlots, 8600, 8630, DrawInterface);
KV_ART_FAMILY(Notes, 8900, 8999, DrawInterface);
KV_ART_FAMILY(Notices, 9400, 9499, DrawInterface);
KV_ART_FAMILY(RewardWindows, 9514, 9516, DrawInterface);
KV_ART_FAMILY(Ministers, 9600, 9799, DrawInterface);
KV_ART_FAMILY(HistoryButtonsAndPage, 15100, 15104, DrawInterface);

} // namespace kvtools::art::screens
