/*
 * Collects the addresses of the class records of the view, control, picture, text and window
 * classes that the catalogue in templates/TemplateData.cpp lists by name. The includes declare
 * those classes, and the one function keeps the addresses in a fixed array and returns a span over
 * it. Taking a record's address uses its definition, so the linker must bring in the object code
 * that holds it, even when nothing else refers to the class. The list runs in the order of the
 * catalogue's kClasses, from TView to TBattleUnitsView, so the two can be compared side by side
 * after a change.
 */
#include "templates/TemplateClasses.h"

#include <array>

#include "screens/GameWindow.h"
#include "screens/HistoryView.h"
#include "screens/HelpWindows.h"
#include "screens/NewspaperView.h"
#include "framework/Book.h"
#include "framework/Cluster.h"
#include "framework/DeluxeText.h"
#include "framework/DialogView.h"
#include "framework/EditText.h"
#include "framework/IncludeView.h"
#include "framework/MadnessButton.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "framework/PictureButton.h"
#include "framework/PictureViews.h"
#include "framework/ScrollView.h"
#include "framework/StaticText.h"
#include "framework/StyledText.h"
#include "framework/ToggleButton.h"
#include "framework/UpDownPictureButton.h"
#include "framework/Window.h"
#include "screens/army/Garrison.h"
#include "screens/army/NavyRoster.h"
#include "screens/army/UnitReports.h"
#include "screens/battle/CombatReports.h"
#include "screens/battle/BattleDetailBook.h"
#include "screens/battle/BattleReport.h"
#include "screens/battle/NavyBattleView.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "screens/city/AmtBar.h"
#include "screens/city/Arrows.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityBars.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/OrderRows.h"
#include "screens/map/GWorldPartView.h"
#include "screens/map/MapDialog.h"
#include "screens/map/MapUberPicture.h"
#include "screens/map/MiniMapView.h"
#include "screens/toolbar/NavyToolbar.h"
#include "screens/map/OceanDialog.h"
#include "screens/menus/LoadSavePicture.h"
#include "screens/menus/OptionsScreens.h"
#include "screens/menus/QueryAndCredits.h"
#include "screens/menus/StatusReports.h"
#include "screens/menus/WorldPanels.h"
#include "screens/menus/WarningView.h"
#include "screens/setup/CheatViews.h"
#include "screens/setup/MapPreviewView.h"
#include "screens/setup/RadioText.h"
#include "screens/setup/SetupScreens.h"
#include "screens/developer/DealBookDialog.h"
#include "screens/developer/DeveloperWidgets.h"
#include "screens/developer/DiplomacyTables.h"
#include "screens/developer/MapEditView.h"
#include "screens/developer/MinorTables.h"
#include "screens/developer/PaddleGame.h"
#include "screens/developer/SetupDialogs.h"
#include "screens/tech/CitySite.h"
#include "screens/tech/TechViews.h"
#include "screens/toolbar/IconBar.h"
#include "screens/toolbar/ToolBarCluster.h"
#include "screens/toolbar/UnitButtons.h"
#include "screens/toolbar/UnitToolbars.h"
#include "screens/diplomacy/CouncilView.h"
#include "screens/diplomacy/DiploDesk.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "screens/diplomacy/MinisterViews.h"
#include "framework/TextPictureButton.h"
#include "screens/setup/NetSetupScreens.h"
#include "screens/transport/EngineerDialog.h"
#include "screens/transport/TownViews.h"
#include "screens/transport/TransportPicture.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeRows.h"
#include "screens/trade/TradeToggles.h"

// Does no work at run time and needs nothing prepared, so it may be called at any moment and as
// often as wanted, with the same span as the answer. Adding a class takes three steps: include its
// header above, put its record here, and give it an entry with its families in kClasses. The two
// lists do different jobs. A name in kClasses without a record here passes FindTemplateClass and
// the checks of a template, yet is absent from this span; a record here without an entry there has
// its templates refused as not in the catalogue.
std::span<const TClassRecord* const> TemplateClassRecords() {
    // The array must be static: the span returned below points into it and would dangle if it
    // lived on the stack. Being constexpr, it holds addresses fixed before any code runs, so it
    // does not depend on the order in which other files set up their statics. Type and length are
    // deduced from the list, so there is no count to update, but the entries must then share one
    // pointer type. A class that declares no kClassRecord of its own would still compile here
    // through an inherited one, and the base's record would stand in the list twice.
    static constexpr std::array kRecords{
        &TView::kClassRecord,        &TIncludeView::kClassRecord, &TControl::kClassRecord,
        &TCluster::kClassRecord,     &TPicture::kClassRecord,     &TUpDownPictureButton::kClassRecord,
        &TRadioPictureButton::kClassRecord, &TCzechBox::kClassRecord, &TPictureButton::kClassRecord,
        &TAlwaysPictureButton::kClassRecord, &T2PictureButton::kClassRecord, &TOnOffRadioButton::kClassRecord,
        &TClickZone::kClassRecord,   &TUberCluster::kClassRecord, &TToggleButton::kClassRecord,
        &TPictureRadioButton::kClassRecord,
        &TStaticText::kClassRecord,  &TTEView::kClassRecord,      &TDeluxeText::kClassRecord,
        &TEditText::kClassRecord,    &TNumberText::kClassRecord,  &TWindow::kClassRecord,
        &TFloatWindow::kClassRecord, &TDlgWindow::kClassRecord,   &TGameWindow::kClassRecord,
        &TMyNumberText::kClassRecord, &TPictureNumberText::kClassRecord, &TPictureText::kClassRecord,
        &TMyStaticText::kClassRecord, &TNoHiliteText::kClassRecord, &TDropShadowText::kClassRecord,
        &TDropShadowNumberText::kClassRecord, &TInfoBarText::kClassRecord, &TInfoBarPictureText::kClassRecord,
        &TScrollView::kClassRecord,  &TScrollBarView::kClassRecord,
        &TNoHilitePicture::kClassRecord, &TBackgroundPicture::kClassRecord, &TSliderPicture::kClassRecord,
        &TColorKeyPicture::kClassRecord, &TMegaPicture::kClassRecord, &TOffLimitsPicture::kClassRecord,
        &TPageView::kClassRecord,    &TBook::kClassRecord,        &TPageCorner::kClassRecord,
        &TNewspaperView::kClassRecord, &TDeveloperPanel::kClassRecord, &THistoryView::kClassRecord,
        &THelpWindow::kClassRecord, &THelpPicture::kClassRecord,
        &TTerrainHelpPicture::kClassRecord, &TLonelyTileView::kClassRecord,
        &TGameSetupPicture::kClassRecord, &THighScoresPicture::kClassRecord,
        &TSetupRandomMapPicture::kClassRecord, &TMapPreviewView::kClassRecord,
        &TGameSetupMultiplayerPicture::kClassRecord, &TLoungeDialog::kClassRecord, &TTextPictureButton::kClassRecord,
        &TRadioTextCluster::kClassRecord, &TRadioText::kClassRecord, &TGWorldPartView::kClassRecord,
        &TToolBarCluster::kClassRecord, &TUnitToolbarCluster::kClassRecord, &TCloseButton::kClassRecord,
        &TCloseParentButton::kClassRecord, &TArmyToolbar::kClassRecord, &TCivToolbar::kClassRecord,
        &TCivDescription::kClassRecord, &TArmyPlacard::kClassRecord, &TNumberedArrowButton::kClassRecord,
        &TOceanDialog::kClassRecord, &TNavyToolbarCluster::kClassRecord, &TShipFractionCluster::kClassRecord,
        &TDisappearingButton::kClassRecord,
        &TMiniMapView::kClassRecord, &TMapUberUberPicture::kClassRecord, &TMapUberPicture::kClassRecord,
        &TMapDialog::kClassRecord, &TPlacard::kClassRecord, &TCivilianButton::kClassRecord,
        &THQButton::kClassRecord, &TIconBar::kClassRecord, &TNumberedItem::kClassRecord,
        &TDiplomacyMapView::kClassRecord, &TPanelView::kClassRecord, &TInfoPanelView::kClassRecord,
        &TTreatiesView::kClassRecord, &TGrantsView::kClassRecord, &TTradePanelView::kClassRecord,
        &TCouncilPanelView::kClassRecord, &TMapKey::kClassRecord, &TCouncilView::kClassRecord,
        &TNominationView::kClassRecord, &TDiploDeskPicture::kClassRecord, &TRearFloatWindow::kClassRecord,
        &TMinisterView::kClassRecord, &TForeignMinisterView::kClassRecord, &TDefenseMinisterView::kClassRecord,
        &TInteriorMinisterView::kClassRecord, &TBookView::kClassRecord, &TExportsView::kClassRecord,
        &TMerchantMarineView::kClassRecord, &TMiniDealBookView::kClassRecord, &TForeignNotesView::kClassRecord,
        &TDefenseNotesView::kClassRecord, &TInteriorNotesView::kClassRecord, &TTreasuriesView::kClassRecord,
        &TButton::kClassRecord, &TDialogView::kClassRecord, &TMadnessButton::kClassRecord,
        &TTwoPicSlider::kClassRecord, &TLoadSavePicture::kClassRecord, &TFlagOptionsPicture::kClassRecord,
        &TGamePreferencesPicture::kClassRecord, &TGameInfoPicture::kClassRecord, &TQueryFloater::kClassRecord,
        &TCreditsPicture::kClassRecord, &TStatusPicture::kClassRecord, &TStatusButton::kClassRecord,
        &TWorldExportsPicture::kClassRecord, &TCountryPanelPicture::kClassRecord,
        &TWarningView::kClassRecord,
        &TSidewaysArrow::kClassRecord, &TRightLeftView::kClassRecord, &TArrowsControl::kClassRecord,
        &TUpDownView::kClassRecord, &TAmtBar::kClassRecord, &TAmtBarCluster::kClassRecord,
        &TIndustryAmtBar::kClassRecord, &TIndustryCluster::kClassRecord, &TRailAmtBar::kClassRecord,
        &TRailCluster::kClassRecord, &TShipAmtBar::kClassRecord, &TShipyardCluster::kClassRecord,
        &TCityBarCluster::kClassRecord, &TProductionCluster::kClassRecord, &TClosePicture::kClassRecord,
        &TCityProductionView::kClassRecord, &TBuildingView::kClassRecord, &TIndustryView::kClassRecord,
        &TTradeSchoolView::kClassRecord, &TWarehouseView::kClassRecord, &TOverlayRadioButton::kClassRecord,
        &TShipyardView::kClassRecord, &TArmoryView::kClassRecord, &TUniversityView::kClassRecord,
        &TBuildingConstructionView::kClassRecord, &TBuildingExpansionView::kClassRecord,
        &TTechStorePage::kClassRecord, &TTechHistoryView::kClassRecord,
        &TCitySiteView::kClassRecord, &TPlaceCityDialog::kClassRecord, &TEditorRadio::kClassRecord,
        &TEditorCheckBox::kClassRecord, &TEditorButton::kClassRecord, &TMapEditView::kClassRecord,
        &TMapEditCluster::kClassRecord, &TChupacabra::kClassRecord,
        &TRelationshipDialog::kClassRecord, &TGPTreatyDialog::kClassRecord, &TClientDiplomacyDialog::kClassRecord,
        &TGameSetupDialog::kClassRecord, &TAutomatedPlayDialog::kClassRecord,
        &TDealBookDialog::kClassRecord, &TMinorStockpileDialog::kClassRecord, &TMinorTradeBidsDialog::kClassRecord,
        &TMinorRelationshipDialog::kClassRecord, &TMinorTreatyDialog::kClassRecord, &TEnemyClientDipDialog::kClassRecord,
        &TTransportPicture::kClassRecord, &TEngineerDialog::kClassRecord, &TTownNameDialog::kClassRecord,
        &TTransportView::kClassRecord, &TNewTownView::kClassRecord, &TRailheadDialog::kClassRecord,
        &TCivReport::kClassRecord, &TArmyInfoView::kClassRecord, &TGarrisonView::kClassRecord,
        &TNavyRoster::kClassRecord,
        &TTerrainInfoDialog::kClassRecord,
        &TTradeScreenPicture::kClassRecord, &TTradeCluster::kClassRecord, &TTraderAmtBar::kClassRecord,
        &TTradeOrderPicture::kClassRecord, &TDipDlgCluster::kClassRecord, &TTradePolicyCluster::kClassRecord,
        &TBoycottButton::kClassRecord, &T2PictToggleButton::kClassRecord, &TOfferDeskPicture::kClassRecord,
        &TDealBookPicture::kClassRecord, &TDealTabControl::kClassRecord, &TTradeBookView::kClassRecord,
        &TTradePageSellView::kClassRecord, &TTradePageBuyView::kClassRecord,
        &TTacMapUberPicture::kClassRecord, &TTacArmyView::kClassRecord, &TTacticalToolbar::kClassRecord,
        &TTacNavyView::kClassRecord, &TTacNavyToolbar::kClassRecord,
        &TTacticalAdiosPicture::kClassRecord, &TCombatReportView::kClassRecord, &TStratReportView::kClassRecord,
        &TBattleReportView::kClassRecord, &TBattleDetailBook::kClassRecord,
        &TBattleUnitsView::kClassRecord,
    };
    // The array converts to a span that carries its address and length, so the caller can loop
    // over it without knowing how many classes there are. The span's elements are constant
    // pointers to constant records, which is why a caller can neither swap an entry nor change a
    // record through it. Nothing is copied and nothing has to be freed; the span stays valid until
    // the program's statics are gone.
    return kRecords;
}
