// The managers of the screens that the game factory's default makes (engine/
// ManagerFactories.h): the view manager and the sprite-strip manager, initialised.

#include "engine/ManagerFactories.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewMgr.h"

TObject* NewViewMgr() {
    auto* view = new TViewMgr();
    view->Init();
    return view;
}

TObject* NewMacViewMgr() {
    auto* sprites = new TMacViewMgr();
    sprites->Init();
    return sprites;
}
