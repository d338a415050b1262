#include "templates/TemplateClasses.h"

#include <array>

#include "engine/GameWindow.h"
#include "framework/Cluster.h"
#include "framework/DeluxeText.h"
#include "framework/EditText.h"
#include "framework/IncludeView.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "framework/PictureButton.h"
#include "framework/StaticText.h"
#include "framework/ToggleButton.h"
#include "framework/UpDownPictureButton.h"
#include "framework/Window.h"

std::span<const TClassRecord* const> TemplateClassRecords() {
    static constexpr std::array<const TClassRecord*, 25> kRecords{
        &TView::kClassRecord,        &TIncludeView::kClassRecord, &TControl::kClassRecord,
        &TCluster::kClassRecord,     &TPicture::kClassRecord,     &TUpDownPictureButton::kClassRecord,
        &TRadioPictureButton::kClassRecord, &TCzechBox::kClassRecord, &TPictureButton::kClassRecord,
        &TAlwaysPictureButton::kClassRecord, &T2PictureButton::kClassRecord, &TOnOffRadioButton::kClassRecord,
        &TClickZone::kClassRecord,   &TUberCluster::kClassRecord, &TToggleButton::kClassRecord,
        &TPictureRadioButton::kClassRecord,
        &TStaticText::kClassRecord,  &TTEView::kClassRecord,      &TDeluxeText::kClassRecord,
        &TEditText::kClassRecord,    &TNumberText::kClassRecord,  &TWindow::kClassRecord,
        &TFloatWindow::kClassRecord, &TDlgWindow::kClassRecord,   &TGameWindow::kClassRecord,
    };
    return kRecords;
}
