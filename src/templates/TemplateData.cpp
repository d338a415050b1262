/*
 * Turns a text description of view trees into a binary table and reads that table back, holding
 * both to the same rules. ParseTemplateSource splits lines into words, fills a TemplateView from
 * each view line and checks each finished template; WriteTemplateTable then lays the templates out
 * as words and strings, and ReadTemplateTable rebuilds and checks them again. A view's settings
 * word decides which optional groups of fields follow its fixed ones, so PutView and ReadView must
 * name the same groups in the same order. The class catalogue says which settings a class may
 * carry.
 */
#include "templates/TemplateData.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <set>
#include <utility>

#include "port/pixel/ByteOrder.h"

namespace {

// These masks add up along the line of descent: a number text carries the view, control, text and
// number families. CheckView can therefore test one bit to learn whether a setting fits, so a text
// setting is accepted on TNumberText as well as on TStaticText.
constexpr std::uint32_t kView = kFamilyView;
constexpr std::uint32_t kControl = kView | kFamilyControl;
constexpr std::uint32_t kPicture = kControl | kFamilyPicture;
constexpr std::uint32_t kCluster = kControl | kFamilyCluster;
constexpr std::uint32_t kText = kControl | kFamilyText;
constexpr std::uint32_t kNumber = kText | kFamilyNumber;
constexpr std::uint32_t kWindow = kView | kFamilyWindow;

// The catalogue of classes a template may name, each with the families whose settings it accepts.
// The mask has to suit the class itself and not its name: TBook is listed as a picture and
// TEditorButton as a text. With too small a mask CheckView refuses settings the class needs; with
// too large a one it lets through settings the class has no place for.
constexpr std::array kClasses{
    TemplateClass{"TView", kView},
    TemplateClass{"TIncludeView", kView},
    TemplateClass{"TControl", kControl},
    TemplateClass{"TCluster", kCluster},
    TemplateClass{"TPicture", kPicture},
    TemplateClass{"TUpDownPictureButton", kPicture},
    TemplateClass{"TRadioPictureButton", kPicture},
    TemplateClass{"TCzechBox", kPicture},
    TemplateClass{"TPictureButton", kPicture},
    TemplateClass{"TAlwaysPictureButton", kPicture},
    TemplateClass{"T2PictureButton", kPicture},
    TemplateClass{"TOnOffRadioButton", kPicture},
    TemplateClass{"TClickZone", kControl},
    TemplateClass{"TUberCluster", kCluster},
    TemplateClass{"TToggleButton", kPicture},
    TemplateClass{"TPictureRadioButton", kPicture},
    TemplateClass{"TStaticText", kText},
    TemplateClass{"TTEView", kText},
    TemplateClass{"TDeluxeText", kText},
    TemplateClass{"TEditText", kText},
    TemplateClass{"TNumberText", kNumber},
    TemplateClass{"TWindow", kWindow},
    TemplateClass{"TFloatWindow", kWindow},
    TemplateClass{"TDlgWindow", kWindow},
    TemplateClass{"TGameWindow", kWindow},
    TemplateClass{"TMyNumberText", kNumber},
    TemplateClass{"TPictureNumberText", kNumber},
    TemplateClass{"TPictureText", kText},
    TemplateClass{"TMyStaticText", kText},
    TemplateClass{"TNoHiliteText", kText},
    TemplateClass{"TDropShadowText", kText},
    TemplateClass{"TDropShadowNumberText", kNumber},
    TemplateClass{"TInfoBarText", kText},
    TemplateClass{"TInfoBarPictureText", kText},
    TemplateClass{"TScrollView", kView},
    TemplateClass{"TScrollBarView", kControl},
    TemplateClass{"TNoHilitePicture", kPicture},
    TemplateClass{"TBackgroundPicture", kPicture},
    TemplateClass{"TSliderPicture", kPicture},
    TemplateClass{"TColorKeyPicture", kPicture},
    TemplateClass{"TMegaPicture", kPicture},
    TemplateClass{"TOffLimitsPicture", kPicture},
    TemplateClass{"TPageView", kView},
    TemplateClass{"TBook", kPicture},
    TemplateClass{"TPageCorner", kPicture},
    TemplateClass{"TNewspaperView", kPicture},
    TemplateClass{"TDeveloperPanel", kPicture},
    TemplateClass{"THistoryView", kPicture},
    TemplateClass{"THelpWindow", kWindow},
    TemplateClass{"THelpPicture", kPicture},
    TemplateClass{"TTerrainHelpPicture", kPicture},
    TemplateClass{"TLonelyTileView", kView},
    TemplateClass{"TGameSetupPicture", kPicture},
    TemplateClass{"THighScoresPicture", kPicture},
    TemplateClass{"TSetupRandomMapPicture", kPicture},
    TemplateClass{"TMapPreviewView", kView},
    TemplateClass{"TGameSetupMultiplayerPicture", kPicture},
    TemplateClass{"TLoungeDialog", kPicture},
    TemplateClass{"TTextPictureButton", kPicture},
    TemplateClass{"TRadioTextCluster", kCluster},
    TemplateClass{"TRadioText", kText},
    TemplateClass{"TGWorldPartView", kView},
    TemplateClass{"TToolBarCluster", kCluster},
    TemplateClass{"TUnitToolbarCluster", kCluster},
    TemplateClass{"TCloseButton", kPicture},
    TemplateClass{"TCloseParentButton", kControl},
    TemplateClass{"TArmyToolbar", kCluster},
    TemplateClass{"TCivToolbar", kCluster},
    TemplateClass{"TCivDescription", kView},
    TemplateClass{"TArmyPlacard", kPicture},
    TemplateClass{"TNumberedArrowButton", kControl},
    TemplateClass{"TOceanDialog", kView},
    TemplateClass{"TNavyToolbarCluster", kCluster},
    TemplateClass{"TShipFractionCluster", kCluster},
    TemplateClass{"TDisappearingButton", kPicture},
    TemplateClass{"TMiniMapView", kControl},
    TemplateClass{"TMapUberUberPicture", kPicture},
    TemplateClass{"TMapUberPicture", kPicture},
    TemplateClass{"TMapDialog", kView},
    TemplateClass{"TPlacard", kPicture},
    TemplateClass{"TCivilianButton", kPicture},
    TemplateClass{"THQButton", kPicture},
    TemplateClass{"TIconBar", kPicture},
    TemplateClass{"TNumberedItem", kView},
    TemplateClass{"TDiplomacyMapView", kPicture},
    TemplateClass{"TPanelView", kView},
    TemplateClass{"TInfoPanelView", kView},
    TemplateClass{"TTreatiesView", kView},
    TemplateClass{"TGrantsView", kView},
    TemplateClass{"TTradePanelView", kView},
    TemplateClass{"TCouncilPanelView", kView},
    TemplateClass{"TMapKey", kPicture},
    TemplateClass{"TCouncilView", kPicture},
    TemplateClass{"TNominationView", kPicture},
    TemplateClass{"TDiploDeskPicture", kPicture},
    TemplateClass{"TRearFloatWindow", kWindow},
    TemplateClass{"TMinisterView", kView},
    TemplateClass{"TForeignMinisterView", kView},
    TemplateClass{"TDefenseMinisterView", kView},
    TemplateClass{"TInteriorMinisterView", kView},
    TemplateClass{"TBookView", kPicture},
    TemplateClass{"TExportsView", kPicture},
    TemplateClass{"TMerchantMarineView", kPicture},
    TemplateClass{"TMiniDealBookView", kPicture},
    TemplateClass{"TForeignNotesView", kPicture},
    TemplateClass{"TDefenseNotesView", kPicture},
    TemplateClass{"TInteriorNotesView", kPicture},
    TemplateClass{"TTreasuriesView", kPicture},
    TemplateClass{"TButton", kControl},
    TemplateClass{"TDialogView", kView},
    TemplateClass{"TMadnessButton", kPicture},
    TemplateClass{"TTwoPicSlider", kControl},
    TemplateClass{"TLoadSavePicture", kPicture},
    TemplateClass{"TFlagOptionsPicture", kPicture},
    TemplateClass{"TGamePreferencesPicture", kPicture},
    TemplateClass{"TGameInfoPicture", kPicture},
    TemplateClass{"TQueryFloater", kPicture},
    TemplateClass{"TCreditsPicture", kPicture},
    TemplateClass{"TStatusPicture", kPicture},
    TemplateClass{"TStatusButton", kControl},
    TemplateClass{"TWorldExportsPicture", kPicture},
    TemplateClass{"TCountryPanelPicture", kPicture},
    TemplateClass{"TWarningView", kPicture},
    TemplateClass{"TSidewaysArrow", kPicture},
    TemplateClass{"TRightLeftView", kControl},
    TemplateClass{"TArrowsControl", kPicture},
    TemplateClass{"TUpDownView", kControl},
    TemplateClass{"TAmtBar", kView},
    TemplateClass{"TAmtBarCluster", kCluster},
    TemplateClass{"TIndustryAmtBar", kView},
    TemplateClass{"TIndustryCluster", kCluster},
    TemplateClass{"TRailAmtBar", kView},
    TemplateClass{"TRailCluster", kCluster},
    TemplateClass{"TShipAmtBar", kView},
    TemplateClass{"TShipyardCluster", kCluster},
    TemplateClass{"TCityBarCluster", kCluster},
    TemplateClass{"TProductionCluster", kCluster},
    TemplateClass{"TClosePicture", kPicture},
    TemplateClass{"TCityProductionView", kPicture},
    TemplateClass{"TBuildingView", kPicture},
    TemplateClass{"TIndustryView", kPicture},
    TemplateClass{"TTradeSchoolView", kPicture},
    TemplateClass{"TWarehouseView", kPicture},
    TemplateClass{"TOverlayRadioButton", kPicture},
    TemplateClass{"TShipyardView", kPicture},
    TemplateClass{"TArmoryView", kPicture},
    TemplateClass{"TUniversityView", kPicture},
    TemplateClass{"TBuildingConstructionView", kPicture},
    TemplateClass{"TBuildingExpansionView", kPicture},
    TemplateClass{"TTechStorePage", kView},
    TemplateClass{"TTechHistoryView", kView},
    TemplateClass{"TCitySiteView", kView},
    TemplateClass{"TPlaceCityDialog", kPicture},
    TemplateClass{"TEditorRadio", kControl},
    TemplateClass{"TEditorCheckBox", kControl},
    TemplateClass{"TEditorButton", kText},
    TemplateClass{"TMapEditView", kView},
    TemplateClass{"TMapEditCluster", kCluster},
    TemplateClass{"TChupacabra", kView},
    TemplateClass{"TRelationshipDialog", kView},
    TemplateClass{"TGPTreatyDialog", kView},
    TemplateClass{"TClientDiplomacyDialog", kPicture},
    TemplateClass{"TGameSetupDialog", kView},
    TemplateClass{"TAutomatedPlayDialog", kView},
    TemplateClass{"TDealBookDialog", kView},
    TemplateClass{"TMinorStockpileDialog", kView},
    TemplateClass{"TMinorTradeBidsDialog", kView},
    TemplateClass{"TMinorRelationshipDialog", kView},
    TemplateClass{"TMinorTreatyDialog", kView},
    TemplateClass{"TEnemyClientDipDialog", kPicture},
    TemplateClass{"TTransportPicture", kPicture},
    TemplateClass{"TEngineerDialog", kPicture},
    TemplateClass{"TTownNameDialog", kPicture},
    TemplateClass{"TTransportView", kView},
    TemplateClass{"TNewTownView", kView},
    TemplateClass{"TRailheadDialog", kView},
    TemplateClass{"TCivReport", kPicture},
    TemplateClass{"TArmyInfoView", kPicture},
    TemplateClass{"TGarrisonView", kView},
    TemplateClass{"TNavyRoster", kView},
    TemplateClass{"TTerrainInfoDialog", kPicture},
    TemplateClass{"TTradeScreenPicture", kPicture},
    TemplateClass{"TTradeCluster", kCluster},
    TemplateClass{"TTraderAmtBar", kView},
    TemplateClass{"TTradeOrderPicture", kPicture},
    TemplateClass{"TDipDlgCluster", kCluster},
    TemplateClass{"TTradePolicyCluster", kCluster},
    TemplateClass{"TBoycottButton", kPicture},
    TemplateClass{"T2PictToggleButton", kPicture},
    TemplateClass{"TOfferDeskPicture", kPicture},
    TemplateClass{"TDealBookPicture", kPicture},
    TemplateClass{"TDealTabControl", kControl},
    TemplateClass{"TTradeBookView", kView},
    TemplateClass{"TTradePageSellView", kView},
    TemplateClass{"TTradePageBuyView", kView},
    TemplateClass{"TTacMapUberPicture", kPicture},
    TemplateClass{"TTacArmyView", kView},
    TemplateClass{"TTacticalToolbar", kCluster},
    TemplateClass{"TTacNavyView", kView},
    TemplateClass{"TTacNavyToolbar", kCluster},
    TemplateClass{"TTacticalAdiosPicture", kPicture},
    TemplateClass{"TCombatReportView", kPicture},
    TemplateClass{"TStratReportView", kView},
    TemplateClass{"TBattleReportView", kPicture},
    TemplateClass{"TBattleDetailBook", kPicture},
    TemplateClass{"TBattleUnitsView", kView},
};

// The place in this list is part of the file format: FindTemplateBuilder answers index + 1, so
// BuildTemplatesArmory is 1 and BuildTemplatesUniversity is 17, and that number is what the table
// stores. Moving or inserting a name would make tables already written point to other builders.
constexpr std::array<std::string_view, kTemplateBuilderCount> kBuilders{
    "BuildTemplatesArmory",     "BuildTemplatesCityProduction", "BuildTemplatesIndustry",
    "BuildTemplatesDiplomacy",  "BuildTemplatesDealBook",       "BuildTemplatesGeneral",
    "BuildTemplatesMapAndReports", "BuildTemplatesMinisters",   "BuildTemplatesLounge",
    "BuildTemplatesShipyard",   "BuildTemplatesSetup",          "BuildTemplatesTactical",
    "BuildTemplatesTextScreen", "BuildTemplatesTechnology",     "BuildTemplatesTrade",
    "BuildTemplatesTransport",  "BuildTemplatesUniversity",
};

constexpr std::uint32_t kTableMagic = 0x4B56544Du; // 'KVTM'
// ReadTemplateTable accepts this exact number and no other. Raise it whenever PutView and ReadView
// change their layout, since a table of the old layout would otherwise be read with its fields
// shifted.
constexpr std::int32_t kTableVersion = 1;

// The keywords of the settings, in the order of their bits.
constexpr std::array<std::string_view, 9> kSettingNames{"cursor", "color",  "control", "picture", "member",
                                                         "text",   "number", "window",  "dialog"};

bool IsFlag(std::int32_t value) { return value == 0 || value == 1; }
// The fields tested with this are held and stored as 32-bit numbers, but their values must fit a
// signed 16-bit one: 32767 passes, 32768 does not.
bool IsShort(std::int32_t value) { return value >= -32768 && value <= 32767; }
bool IsCoordinate(std::int32_t value) { return value >= -kMaxTemplateCoordinate && value <= kMaxTemplateCoordinate; }

// Printable characters and line feeds (a text's line breaks); no other control character.
bool IsPrintableText(std::string_view text) {
    for (const char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative; the cast keeps it above
        // 0x20, so accented characters pass. A tab is refused, as is 0x7F.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && ch != '\n') || c == 0x7F) return false;
    }
    return true;
}

// Looks at the four bytes one by one, lowest first; the order does not matter since all must lie
// in 0x20 to 0x7E. A tag of 0 fails at once, so a tag left at zero is reported here.
bool IsPrintableTag(std::uint32_t tag) {
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t c = (tag >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// Empty when the view's own fields and settings keep the rules, else what is wrong.
std::string CheckView(const TemplateView& view) {
    // The class comes first because the settings test below needs its families. The depth is not
    // tested here: it depends on the view before, which CheckViewTemplate knows.
    const TemplateClass* type = FindTemplateClass(view.className);
    if (!type) return "the class \"" + view.className + "\" is not in the catalogue";
    if (!IsPrintableTag(view.tag)) return "the tag is not four printable characters";
    if (!IsCoordinate(view.h) || !IsCoordinate(view.v) || !IsCoordinate(view.width) || !IsCoordinate(view.height))
        return "the frame lies out of range";
    if (view.width < 0 || view.height < 0) return "the size is negative";
    if (!IsFlag(view.enabled) || !IsFlag(view.shown)) return "enabled and shown must be 0 or 1";
    // Bits outside the known settings must be refused here, because ReadView passes over them
    // without reading a field and the loop below looks only at the bits that have a name.
    if ((view.settings & ~kAllSettings) != 0) return "an unknown setting";
    for (std::size_t bit = 0; bit < kSettingNames.size(); ++bit) {
        const auto setting = static_cast<TemplateSetting>(1u << bit);
        // A setting fits when the class has the family that FamilyOfSetting names. For example
        // "picture" on a TStaticText finds no picture bit in kText and is refused, while "color"
        // asks for the view family, which each mask contains.
        if (view.Has(setting) && (type->families & FamilyOfSetting(setting)) == 0)
            return "the setting " + std::string(kSettingNames[bit]) + " does not fit the class " + view.className;
    }
    // From here on a group's fields are tested only when its setting is present; without it they
    // were neither parsed nor read and hold whatever a new TemplateView starts with.
    if (view.Has(kSettingCursor) && (!IsFlag(view.ownCursor) || !IsFlag(view.subviewCursor)))
        return "the cursor flags must be 0 or 1";
    if (view.Has(kSettingPicture) && !IsShort(view.picture)) return "the picture number is out of range";
    if (view.Has(kSettingMember) && !IsPrintableTag(view.member)) return "the member is not four printable characters";
    if (view.Has(kSettingText)) {
        const TemplateText& text = view.text;
        if (text.text.size() > kMaxTemplateText) return "the text is too long";
        if (!IsPrintableText(text.text)) return "the text holds a control character other than a line break";
        if (!IsShort(text.font) || !IsShort(text.face) || !IsShort(text.size)) return "the text style is out of range";
        if (text.justification != 0 && text.justification != 1 && text.justification != -1 &&
            text.justification != -2)
            return "the justification is not 0, 1, -1 or -2";
    }
    if (view.Has(kSettingWindow) && (!IsShort(view.windowKind) || !IsFlag(view.floating) || !IsFlag(view.closeBox)))
        return "the window settings are out of range";
    if (view.Has(kSettingDialog)) {
        if (!IsFlag(view.dialogEnabled) || !IsFlag(view.modal)) return "the dialog flags must be 0 or 1";
        if (!IsPrintableTag(view.defaultId) || !IsPrintableTag(view.cancelId))
            return "the dialog's buttons are not four printable characters";
    }
    return {};
}

// --- the table -------------------------------------------------------------------------

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The vector grows first and its data pointer is taken afterwards, since growing may move the
    // bytes. StoreBE32 here and LoadBE32 in Reader::Word must stay a pair.
    out.resize(out.size() + 4);
    byteorder::StoreBE32(out.data() + out.size() - 4, value);
}
// A negative number keeps its bit pattern: -1 is stored as 0xFFFFFFFF, and the cast back in
// Reader::Int gives -1 again.
void PutInt(std::vector<std::uint8_t>& out, std::int32_t value) { PutWord(out, static_cast<std::uint32_t>(value)); }
void PutString(std::vector<std::uint8_t>& out, std::string_view text) {
    // The length goes before the bytes, with no terminator or padding, so "TView" takes 4 + 5 = 9
    // bytes.
    PutInt(out, static_cast<std::int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Writes one view: its fixed fields, the settings word, then the groups that word announces. A
// TView without settings takes 49 bytes: depth 4, class name 9, tag 4, seven numbers 28 and
// settings 4. Nothing is checked here, and ReadView must mirror any change of order, type or
// condition, because the record carries no field names.
void PutView(std::vector<std::uint8_t>& out, const TemplateView& view) {
    PutInt(out, view.depth);
    PutString(out, view.className);
    PutWord(out, view.tag);
    for (const std::int32_t field : {view.h, view.v, view.width, view.height, view.enabled, view.shown, view.userValue})
        PutInt(out, field);
    PutWord(out, view.settings);
    if (view.Has(kSettingCursor)) {
        PutInt(out, view.ownCursor);
        PutInt(out, view.subviewCursor);
    }
    if (view.Has(kSettingColor)) {
        PutWord(out, view.textColour);
        PutWord(out, view.backColour);
    }
    if (view.Has(kSettingControl)) {
        PutInt(out, view.eventNumber);
        for (const std::int32_t inset : view.inset) PutInt(out, inset);
    }
    if (view.Has(kSettingPicture)) PutInt(out, view.picture);
    if (view.Has(kSettingMember)) PutWord(out, view.member);
    if (view.Has(kSettingText)) {
        PutString(out, view.text.text);
        PutInt(out, view.text.font);
        PutInt(out, view.text.face);
        PutInt(out, view.text.size);
        PutWord(out, view.text.colour);
        PutInt(out, view.text.justification);
    }
    if (view.Has(kSettingNumber)) {
        PutInt(out, view.value);
        PutInt(out, view.minimum);
        PutInt(out, view.maximum);
    }
    if (view.Has(kSettingWindow)) {
        PutInt(out, view.windowKind);
        PutInt(out, view.floating);
        PutInt(out, view.closeBox);
    }
    if (view.Has(kSettingDialog)) {
        PutInt(out, view.dialogEnabled);
        PutInt(out, view.modal);
        PutWord(out, view.defaultId);
        PutWord(out, view.cancelId);
    }
}

// Reads words and strings from a byte range; once a read runs past the end every later
// read fails too.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : fBytes(bytes) {}

    bool Word(std::uint32_t& value) {
        // The subtraction can't wrap, because fAt moves past only those bytes already found to be
        // there. On failure the value is left as it was and fOk stays false, which lets ReadView
        // make many calls and ask once at the end.
        if (!fOk || fBytes.size() - fAt < 4) return fOk = false;
        value = byteorder::LoadBE32(fBytes.data() + fAt);
        fAt += 4;
        return true;
    }
    bool Int(std::int32_t& value) {
        std::uint32_t word = 0;
        if (!Word(word)) return false;
        value = static_cast<std::int32_t>(word);
        return true;
    }
    // A string of at most `limit` bytes; a longer length fails before anything is sized.
    bool String(std::string& text, std::size_t limit) {
        std::int32_t length = 0;
        if (!Int(length)) return false;
        // The sign is tested before the cast, as a negative length would turn into a huge size.
        // The length must then keep to the limit and to the bytes left, so a damaged length can't
        // cause a large allocation or a read past the end.
        if (length < 0 || static_cast<std::size_t>(length) > limit ||
            fBytes.size() - fAt < static_cast<std::size_t>(length))
            return fOk = false;
        text.assign(reinterpret_cast<const char*>(fBytes.data() + fAt), static_cast<std::size_t>(length));
        fAt += static_cast<std::size_t>(length);
        return true;
    }
    // Moves on by `count` bytes, which the caller has checked against Left().
    void Skip(std::size_t count) { fAt += count; }
    std::size_t Left() const { return fBytes.size() - fAt; }
    std::size_t At() const { return fAt; }
    bool Ok() const { return fOk; }

private:
    std::span<const std::uint8_t> fBytes;
    std::size_t fAt = 0;
    bool fOk = true;
};

// Reads in PutView's order. The results of the single reads are not looked at, since a failed read
// makes the later ones fail too and Ok() tells at the end. True means the bytes were there, not
// that the values make sense; CheckViewTemplate judges that afterwards.
bool ReadView(Reader& in, TemplateView& view) {
    in.Int(view.depth);
    in.String(view.className, kMaxTemplateClassName);
    in.Word(view.tag);
    for (std::int32_t* field : {&view.h, &view.v, &view.width, &view.height, &view.enabled, &view.shown,
                                &view.userValue})
        in.Int(*field);
    in.Word(view.settings);
    // The settings word decides what is read next, so a record already cut short has to stop here,
    // before a settings word that was not read is used.
    if (!in.Ok()) return false;
    if (view.Has(kSettingCursor)) {
        in.Int(view.ownCursor);
        in.Int(view.subviewCursor);
    }
    if (view.Has(kSettingColor)) {
        in.Word(view.textColour);
        in.Word(view.backColour);
    }
    if (view.Has(kSettingControl)) {
        in.Int(view.eventNumber);
        for (std::int32_t& inset : view.inset) in.Int(inset);
    }
    if (view.Has(kSettingPicture)) in.Int(view.picture);
    if (view.Has(kSettingMember)) in.Word(view.member);
    if (view.Has(kSettingText)) {
        in.String(view.text.text, kMaxTemplateText);
        in.Int(view.text.font);
        in.Int(view.text.face);
        in.Int(view.text.size);
        in.Word(view.text.colour);
        in.Int(view.text.justification);
    }
    if (view.Has(kSettingNumber)) {
        in.Int(view.value);
        in.Int(view.minimum);
        in.Int(view.maximum);
    }
    if (view.Has(kSettingWindow)) {
        in.Int(view.windowKind);
        in.Int(view.floating);
        in.Int(view.closeBox);
    }
    if (view.Has(kSettingDialog)) {
        in.Int(view.dialogEnabled);
        in.Int(view.modal);
        in.Word(view.defaultId);
        in.Word(view.cancelId);
    }
    return in.Ok();
}

// --- the source ------------------------------------------------------------------------

// Splits a source line into words; a word in double quotes keeps its blanks (and is marked
// quoted). Inside quotes "\n" is a line break and "\\" a backslash. False, with `error` set,
// when a quote is not closed or a backslash starts anything else.
struct Word {
    std::string text;
    // Tells "12" in quotes from the number 12. A quoted word can't serve as a number, a class name
    // or a keyword, nor can it begin a template line or a remark.
    bool quoted = false;
};

bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a blank so that lines ending in CR LF give the same words
        // as lines ending in LF; the caller cuts at the line feed only.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            std::string text;
            std::size_t at = i + 1;
            while (at < line.size() && line[at] != '"') {
                if (line[at] != '\\') {
                    text += line[at++];
                    continue;
                }
                // At the end of the line there is no next character; the '\0' used instead fails
                // the test below, so a lone backslash is reported and nothing is read past the
                // end.
                const char next = at + 1 < line.size() ? line[at + 1] : '\0';
                if (next != 'n' && next != '\\') {
                    error = "a backslash in a text is not \"\\n\" or \"\\\\\"";
                    return false;
                }
                text += next == 'n' ? '\n' : '\\';
                at += 2;
            }
            if (at >= line.size()) {
                error = "a quote is not closed";
                return false;
            }
            // An empty pair of quotes still yields a word, which is how an empty text is written.
            // The scan goes on right behind the closing quote, with no blank needed.
            words.push_back({std::move(text), true});
            i = at + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        // A plain word runs to the next blank, so a quote inside it is an ordinary character: ab"c
        // is one word.
        words.push_back({std::string(line.substr(i, end - i)), false});
        i = end;
    }
    return true;
}

// Takes the words of a view line one by one.
class WordCursor {
public:
    // Keeps a reference to the words and not a copy, so the vector must outlive the cursor and
    // stay unchanged while it is in use. The methods return false with a message when the next
    // word has the wrong kind, which lets callers chain them with && and stop at the first
    // problem.
    explicit WordCursor(const std::vector<Word>& words) : fWords(words) {}

    bool More() const { return fAt < fWords.size(); }
    // A signed 32-bit number.
    bool Number(std::int32_t& value, std::string& error) {
        std::int64_t wide = 0;
        if (!Wide(wide, error)) return false;
        // The word was read as 64 bits, so a value beyond 32 bits can be told from a proper one
        // before the cast would cut it. 4294967295 is refused here but accepted by Unsigned, and
        // -1 the other way round.
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
            return Fail("a number is out of range", error);
        value = static_cast<std::int32_t>(wide);
        ++fAt;
        return true;
    }
    // An unsigned 32-bit number (a colour).
    bool Unsigned(std::uint32_t& value, std::string& error) {
        std::int64_t wide = 0;
        if (!Wide(wide, error)) return false;
        if (wide < 0 || wide > std::numeric_limits<std::uint32_t>::max()) return Fail("a number is out of range", error);
        value = static_cast<std::uint32_t>(wide);
        ++fAt;
        return true;
    }
    bool Quoted(std::string& value, std::string& error) {
        if (!More() || !fWords[fAt].quoted) return Fail("a quoted text is missing", error);
        value = fWords[fAt++].text;
        return true;
    }
    bool Tag(std::uint32_t& tag, std::string& error) {
        std::string text;
        if (!Quoted(text, error)) return false;
        if (!TagFromText(text, tag)) return Fail("the tag \"" + text + "\" is not four characters", error);
        return true;
    }
    bool Plain(std::string& value, std::string& error) {
        if (!More() || fWords[fAt].quoted) return Fail("a name is missing", error);
        value = fWords[fAt++].text;
        return true;
    }

private:
    // The word at the cursor as a number (the cursor stays).
    bool Wide(std::int64_t& wide, std::string& error) const {
        if (!More() || fWords[fAt].quoted) return Fail("a number is missing", error);
        const std::string& text = fWords[fAt].text;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
        // The whole word has to be used up: "12x" stops at the x and is refused. from_chars takes
        // a minus sign but no plus sign, and reads decimal digits only. A number too large even
        // for 64 bits is also reported as not a number.
        if (ec != std::errc() || end != text.data() + text.size()) return Fail("\"" + text + "\" is not a number", error);
        return true;
    }
    static bool Fail(std::string message, std::string& error) {
        error = std::move(message);
        return false;
    }

    const std::vector<Word>& fWords;
    std::size_t fAt = 0;
};

// Reads one keyword and the values that belong to it. The keyword's place in kSettingNames gives
// the bit: "picture" has index 3, so its bit is 1 << 3 = 8. Whether the class may have the setting
// is left to CheckView, once the template is complete.
bool ParseSetting(WordCursor& words, TemplateView& view, std::string& error) {
    std::string name;
    if (!words.Plain(name, error)) return false;
    std::size_t bit = 0;
    while (bit < kSettingNames.size() && kSettingNames[bit] != name) ++bit;
    if (bit == kSettingNames.size()) {
        error = "unknown setting \"" + name + "\"";
        return false;
    }
    const auto setting = static_cast<TemplateSetting>(1u << bit);
    // A second "color" on a line would silently replace the first one's values, so it is refused.
    if (view.Has(setting)) {
        error = "the setting " + name + " is given twice";
        return false;
    }
    // The bit is set before the values are read; if one of them is missing the view stays half
    // filled, which does no harm because the failure makes ParseTemplateSource drop it.
    view.settings |= setting;
    switch (setting) {
    case kSettingCursor: return words.Number(view.ownCursor, error) && words.Number(view.subviewCursor, error);
    case kSettingColor: return words.Unsigned(view.textColour, error) && words.Unsigned(view.backColour, error);
    case kSettingControl:
        return words.Number(view.eventNumber, error) && words.Number(view.inset[0], error) &&
               words.Number(view.inset[1], error) && words.Number(view.inset[2], error) &&
               words.Number(view.inset[3], error);
    case kSettingPicture: return words.Number(view.picture, error);
    case kSettingMember: return words.Tag(view.member, error);
    case kSettingText:
        return words.Quoted(view.text.text, error) && words.Number(view.text.font, error) &&
               words.Number(view.text.face, error) && words.Number(view.text.size, error) &&
               words.Unsigned(view.text.colour, error) && words.Number(view.text.justification, error);
    case kSettingNumber:
        return words.Number(view.value, error) && words.Number(view.minimum, error) &&
               words.Number(view.maximum, error);
    case kSettingWindow:
        return words.Number(view.windowKind, error) && words.Number(view.floating, error) &&
               words.Number(view.closeBox, error);
    case kSettingDialog:
        return words.Number(view.dialogEnabled, error) && words.Number(view.modal, error) &&
               words.Tag(view.defaultId, error) && words.Tag(view.cancelId, error);
    }
    return false;
}

bool ParseViewLine(const std::vector<Word>& line, TemplateView& view, std::string& error) {
    WordCursor words(line);
    if (!words.Number(view.depth, error) || !words.Plain(view.className, error) || !words.Tag(view.tag, error))
        return false;
    for (std::int32_t* field : {&view.h, &view.v, &view.width, &view.height, &view.enabled, &view.shown,
                                &view.userValue})
        if (!words.Number(*field, error)) return false;
    while (words.More())
        if (!ParseSetting(words, view, error)) return false;
    return true;
}

} // namespace

// Names the family a class must have for a setting to fit. The window and dialog settings share
// the window family, and cursor and color need no more than a view.
std::uint32_t FamilyOfSetting(TemplateSetting setting) {
    switch (setting) {
    case kSettingCursor:
    case kSettingColor: return kFamilyView;
    case kSettingControl: return kFamilyControl;
    case kSettingPicture: return kFamilyPicture;
    case kSettingMember: return kFamilyCluster;
    case kSettingText: return kFamilyText;
    case kSettingNumber: return kFamilyNumber;
    case kSettingWindow:
    case kSettingDialog: return kFamilyWindow;
    }
    // A setting without a case has no family; the mask test in CheckView then finds nothing in
    // common, and the setting is refused for each class.
    return 0;
}

std::span<const TemplateClass> TemplateClasses() { return kClasses; }

// Compares names exactly, case included, and walks the list from the front. The pointer leads into
// the constant table, so it stays valid and must not be freed; null means the class is not in the
// catalogue.
const TemplateClass* FindTemplateClass(std::string_view name) {
    for (const TemplateClass& type : kClasses)
        if (type.name == name) return &type;
    return nullptr;
}

std::span<const std::string_view> TemplateBuilderNames() { return kBuilders; }

// Answers from 1 up, which leaves 0 free to mean that there is no such builder.
int FindTemplateBuilder(std::string_view name) {
    for (std::size_t i = 0; i < kBuilders.size(); ++i)
        if (kBuilders[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

// Packs four characters with the first in the top byte: "main" becomes 0x6D61696E. Another length
// returns false and leaves the tag alone. Whether the characters are printable is not tested here
// but in CheckView.
bool TagFromText(std::string_view text, std::uint32_t& tag) {
    if (text.size() != 4) return false;
    tag = 0;
    // The cast to unsigned char matters where char is signed: a character from 0x80 up would
    // otherwise spread its sign over the bytes already packed.
    for (const char c : text) tag = (tag << 8) | static_cast<unsigned char>(c);
    return true;
}

// The shared gate for both ways in: the parser calls it when a template is complete and the table
// reader when one has been read. Returns an empty string when the template keeps the rules, else
// the first problem found, with the view counted from 1.
std::string CheckViewTemplate(const ViewTemplate& source) {
    if (source.number < 1 || source.number > 65535) return "the template number is not 1 to 65535";
    if (source.builder < 1 || source.builder > kTemplateBuilderCount) return "the builder is not 1 to 17";
    if (source.views.empty() || source.views.size() > static_cast<std::size_t>(kMaxTemplateViews))
        return "the template has no views or too many";
    std::int32_t previous = -1;
    for (std::size_t i = 0; i < source.views.size(); ++i) {
        const TemplateView& view = source.views[i];
        const std::string where = "view " + std::to_string(i + 1) + ": ";
        // The views stand in the order of a walk through the tree, parents before children. The
        // first is the root at depth 0; a later one may go one level deeper than the view before
        // it or back up, but not to 0, so there is a single root. Depths 0, 1, 2, 1 pass; 0, 2
        // fails at view 2 for lack of a parent, and 0, 1, 0 fails at view 3.
        const bool depthFits = i == 0 ? view.depth == 0 : view.depth >= 1 && view.depth <= previous + 1;
        if (!depthFits || view.depth > kMaxTemplateDepth) return where + "the depth is out of order";
        previous = view.depth;
        if (std::string problem = CheckView(view); !problem.empty()) return where + problem;
    }
    return {};
}

// Reads the text line by line: a template line opens a new template and the view lines below it
// are added to that one. The first problem ends the reading with its line number. Templates gather
// in a list of their own, so on failure the caller's list is as it was, and on success they are
// added behind what it held.
bool ParseTemplateSource(std::string_view source, std::vector<ViewTemplate>& templates, std::string& error) {
    std::vector<ViewTemplate> parsed;
    std::vector<Word> words;
    std::size_t lineNumber = 0;
    std::size_t templateLine = 0;
    // A template is complete only when the next one begins or the text ends, so this runs at both
    // places. The message names the line on which the template began, which is why templateLine is
    // kept apart from lineNumber.
    const auto checkLast = [&]() {
        if (parsed.empty()) return true;
        const std::string problem = CheckViewTemplate(parsed.back());
        if (problem.empty()) return true;
        error = "line " + std::to_string(templateLine) + ": template " + std::to_string(parsed.back().number) + ": " +
                problem;
        return false;
    };
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // The last line may lack a line feed; the rest is then set to empty, which ends the loop.
        // Adding 1 to npos would wrap to 0 and give the same text again without end.
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (std::string problem; !SplitWords(line, words, problem)) {
            error = where + problem;
            return false;
        }
        // Such a line is skipped but has been counted, so reported numbers match an editor's. The
        // # marks a remark only at the start of the first word; later in a view line it is taken
        // for a setting and refused.
        if (words.empty() || (!words[0].quoted && words[0].text.starts_with('#'))) continue;
        if (!words[0].quoted && words[0].text == "template") {
            if (!checkLast()) return false;
            std::int32_t number = 0;
            std::string builder;
            WordCursor cursor(words);
            std::string ignored;
            // Steps over the word "template" itself; it can't fail, since the word was just found
            // to be there and unquoted.
            cursor.Plain(ignored, error);
            // The More() test refuses extra words behind the builder. The message the cursor left
            // is replaced below by one that shows the form of the whole line.
            if (!cursor.Number(number, error) || !cursor.Plain(builder, error) || cursor.More()) {
                error = where + "expected \"template <number> <builder>\"";
                return false;
            }
            const int index = FindTemplateBuilder(builder);
            if (index == 0) {
                error = where + "unknown builder \"" + builder + "\"";
                return false;
            }
            parsed.push_back(ViewTemplate{number, index, {}});
            templateLine = lineNumber;
            continue;
        }
        if (parsed.empty()) {
            error = where + "a view before the first template line";
            return false;
        }
        TemplateView view;
        if (!ParseViewLine(words, view, error)) {
            // ParseViewLine leaves the bare problem in error; the line number is put in front
            // here.
            error = where + error;
            return false;
        }
        parsed.back().views.push_back(std::move(view));
    }
    if (!checkLast()) return false;
    templates.insert(templates.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
    return true;
}

// Lays out magic, version and count, then for each template four words (number, builder, view
// count, body length) and its views. One template with a single plain TView takes 12 + 16 + 49 =
// 77 bytes. The templates are written as given, so run CheckViewTemplate on those that did not
// come from the parser.
std::vector<std::uint8_t> WriteTemplateTable(std::span<const ViewTemplate> templates) {
    std::vector<std::uint8_t> out;
    PutWord(out, kTableMagic);
    PutInt(out, kTableVersion);
    PutInt(out, static_cast<std::int32_t>(templates.size()));
    for (const ViewTemplate& each : templates) {
        // The body is built apart because its length has to stand before it, and that is known
        // only after the views are written.
        std::vector<std::uint8_t> body;
        for (const TemplateView& view : each.views) PutView(body, view);
        PutInt(out, each.number);
        PutInt(out, each.builder);
        PutInt(out, static_cast<std::int32_t>(each.views.size()));
        PutInt(out, static_cast<std::int32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// Fails as a whole only when the table's own header is wrong; out is then left untouched. A bad
// template is instead noted in refused and the reading goes on with the next, so a caller that
// gets true should still look at that list.
bool ReadTemplateTable(std::span<const std::uint8_t> table, TemplateTableRead& out, std::string& error) {
    Reader in(table);
    std::uint32_t magic = 0;
    std::int32_t version = 0;
    std::int32_t count = 0;
    if (!in.Word(magic) || !in.Int(version) || !in.Int(count)) {
        error = "the template table is cut short";
        return false;
    }
    if (magic != kTableMagic || version != kTableVersion) {
        error = "the template table has the wrong magic or version";
        return false;
    }
    // Each template takes at least its four header words.
    if (count < 0 || static_cast<std::size_t>(count) > in.Left() / 16) {
        error = "the template table's count is out of range";
        return false;
    }
    TemplateTableRead read;
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (std::int32_t t = 0; t < count; ++t) {
        ViewTemplate each;
        std::int32_t views = 0;
        std::int32_t length = 0;
        // The body length is the only way to find the next template. If it is negative or runs
        // past the end there is no place to go on from, so the loop stops, keeping the templates
        // read so far.
        if (!in.Int(each.number) || !in.Int(each.builder) || !in.Int(views) || !in.Int(length) || length < 0 ||
            static_cast<std::size_t>(length) > in.Left()) {
            read.refused.push_back("template " + std::to_string(t + 1) + " of the table is cut short; the rest is not read");
            break;
        }
        const std::size_t bodyStart = in.At();
        const std::string name = "template " + std::to_string(each.number) + ": ";
        std::string problem;
        if (views < 1 || views > kMaxTemplateViews) {
            problem = "the view count is out of range";
        } else {
            // This second reader sees the template's own bytes and no more, so a damaged view
            // can't run into the next template, and its failure leaves the outer reader usable.
            Reader body(table.subspan(bodyStart, static_cast<std::size_t>(length)));
            each.views.resize(static_cast<std::size_t>(views));
            for (TemplateView& view : each.views) {
                if (!ReadView(body, view)) {
                    problem = "a view record is cut short";
                    break;
                }
            }
            // Left-over bytes mean that the view count and the body length disagree, so the
            // template is refused although each view could be read.
            if (problem.empty() && body.Left() != 0) problem = "bytes are left after the last view";
            if (problem.empty()) problem = CheckViewTemplate(each);
            // A number may occur again under another builder but not under the same one; the first
            // template keeps it. The pair is entered only once the template has passed the checks,
            // so a refused one does not block a good one after it. The number is 1 to 65535 by
            // then, and the mask leaves it as it is.
            if (problem.empty() && !seen.insert({each.builder, each.number & 0xFFFF}).second)
                problem = "its builder has this number already";
        }
        // On past the template's body, whether it was read or refused.
        in.Skip(static_cast<std::size_t>(length));
        if (problem.empty()) read.templates.push_back(std::move(each));
        else read.refused.push_back(name + problem);
    }
    out = std::move(read);
    return true;
}
