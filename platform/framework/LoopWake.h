#pragma once
// The application's loop runs its passes every tick while the user works and
// sleeps when left alone (see LApplication).  This filter, installed on the
// Qt application by the composition root, tells the loop that the user did
// something: a key, a click, the pointer, the wheel, a drop, a window brought
// forward.
#include "platform/framework/AppEventFilter.h"

AppEventFilter& LoopWakeFilter();
