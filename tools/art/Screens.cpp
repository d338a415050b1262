// The screens' pictures: the title so far (GenSplash.cpp paints it).

#include "Gen.h"
#include "art/Registry.h"

namespace kvtools::art {

namespace {

bool DrawTitle(const ArtRequest& r, Canvas& out) {
    DrawTitlePicture(out, r.palette);
    return true;
}

} // namespace

KV_ART_FAMILY(Title, 950, 950, DrawTitle);

} // namespace kvtools::art
