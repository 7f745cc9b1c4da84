#pragma once
// A ruler ('EQRL'): a line along its top and its bottom and a tick every 10
// pixels, each 100th pixel's tick twice as long.  Clicks do nothing; commands
// go on up the commander chain.
#include "platform/framework/LCommander.h"
#include "platform/framework/LView.h"
#include "platform/framework/URegistrar.h"

#include <vector>

inline constexpr ClassIDT kRulerClassID = qn_fourcc("EQRL");

class CEqRuler : public LView, public LCommander {
public:
    CEqRuler(const SPaneInfo& info, LCommander* super);

    struct Tick {
        int x;
        int length;
    };
    // The ticks of a ruler `width` pixels wide.
    static std::vector<Tick> Ticks(int width);

    void DrawSelf(QPainter& painter) override;
    void ClickSelf(const SMouseDownEvent&) override {}
};

LPane* MakeRuler(const PaneSpec& spec, BuildContext& context);
