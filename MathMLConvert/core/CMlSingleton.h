#pragma once
// CMlSingleton moved to foundation/ (the XML wrapper reports through it); this
// header stays for code that still names the old place.
#include "foundation/CMlSingleton.h"
