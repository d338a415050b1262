#include "screens/developer/DeveloperTools.h"

#include "screens/developer/PaddleGame.h"
#include "screens/tech/PoseWindow.h"

void ShowMapEditor() { PoseAndFreeWindow(BuildTemplateWindow(kMapEditorWindow)); }

bool OpenDeveloperTool(std::int32_t tag) {
    switch (tag) {
    case kMapEditorButton: ShowMapEditor(); return true;
    case kPaddleGameButton: ShowPaddleGame(); return true;
    default: return false;
    }
}
