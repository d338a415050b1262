#include "templates/TemplateClasses.h"

#include <array>

#include "engine/GameWindow.h"
#include "framework/Cluster.h"
#include "framework/DeluxeText.h"
#include "framework/EditText.h"
#include "framework/IncludeView.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/UpDownPictureButton.h"
#include "framework/Window.h"

std::span<const TClassRecord* const> TemplateClassRecords() {
    static constexpr std::array<const TClassRecord*, 15> kRecords{
        &TView::kClassRecord,        &TIncludeView::kClassRecord, &TControl::kClassRecord,
        &TCluster::kClassRecord,     &TPicture::kClassRecord,     &TUpDownPictureButton::kClassRecord,
        &TStaticText::kClassRecord,  &TTEView::kClassRecord,      &TDeluxeText::kClassRecord,
        &TEditText::kClassRecord,    &TNumberText::kClassRecord,  &TWindow::kClassRecord,
        &TFloatWindow::kClassRecord, &TDlgWindow::kClassRecord,   &TGameWindow::kClassRecord,
    };
    return kRecords;
}
