#pragma once
// The preview pictures of the fence dialogs: picture 3100 + k shows item k
// of the vertical shapes, 3200 + k item k of the horizontal ones and 3199
// nothing (the side not chosen).  The layout says which side the pane shows:
// a vertical shape at the left or at the right of the sample letter, a
// horizontal one over or under it.
#include "platform/framework/StdControls.h"
#include "platform/framework/URegistrar.h"

#include <cstdint>

inline constexpr ClassIDT kFencePreviewClassID = qn_fourcc("FnPv");
inline constexpr int kVerticalFencePictures = 3100;
inline constexpr int kBlankFencePicture = 3199;
inline constexpr int kHorizontalFencePictures = 3200;

enum class FenceSide { Left, Right, Over, Under };

class CFencePreview : public LPicture {
public:
    CFencePreview(const SPaneInfo& info, int pictureID, FenceSide side);
    void SetPictureID(int id) override;
    FenceSide GetSide() const { return mSide; }
    // The shape the picture shows (-1: the letter alone, or nothing); false
    // when it shows no shape of the dialogs' tables.
    bool GetShownShape(std::int32_t& shape) const;

private:
    FenceSide mSide;
};

// Builds the pane from a layout: "pict" the first picture, "side" one of
// left, right, over, under.
LPane* MakeFencePreview(const PaneSpec& spec, BuildContext& context);
