/*
 * Keeps a pointer to the installed map screen and answers with a shared do-nothing screen while it
 * is null.
 */
#include "services/MapScreen.h"

namespace {

IMapScreen*& Installed() {
    static IMapScreen* screen = nullptr;
    return screen;
}

} // namespace

IMapScreen& MapScreenService() {
    static IMapScreen none;
    IMapScreen* screen = Installed();
    return screen ? *screen : none;
}

void SetMapScreenService(IMapScreen* screen) { Installed() = screen; }
