#pragma once
// While gDrawingEnabled is 0 no view invalidates, updates or draws, and the drawing
// layer's pen neither moves nor draws. It starts at 1; code that builds or changes many
// views at once clears it and restores it afterwards.

extern int gDrawingEnabled;
