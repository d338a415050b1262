/*
 * Holds TBehavior's class macro; its methods are inline in the header.
 */
#include "framework/Behavior.h"

KV_IMPLEMENT_CLASS(TBehavior, TObject)
