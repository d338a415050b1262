#include "app/PeekDib.h"

#include <memory>

#include "gfx/Dib.h"
#include "gfx/DibRegistry.h"
#include "gfx/ResourceMgr.h"
#include "port/plat/MessageBox.h"

namespace {

// A picture of the library held for the time of the peek.
class PictureReference {
public:
    explicit PictureReference(std::int16_t id) : fId(id), fDib(gResourceMgr ? gResourceMgr->GetPicture(id) : nullptr) {}
    ~PictureReference() {
        if (fDib && gResourceMgr) gResourceMgr->ReleasePictureById(fId);
    }
    PictureReference(const PictureReference&) = delete;
    PictureReference& operator=(const PictureReference&) = delete;
    CDib* Get() const { return fDib; }

private:
    std::int16_t fId;
    CDib* fDib;
};

} // namespace

bool PeekDib(const PeekDibRequest& request, const DibPeekShower& show) {
    std::unique_ptr<PictureReference> picture;
    CDib* dib = nullptr;
    if (request.number >= 0 && request.number < kFirstDibIdentity) {
        picture = std::make_unique<PictureReference>(static_cast<std::int16_t>(request.number));
        dib = picture->Get();
    } else if (request.number >= kFirstDibIdentity) {
        dib = FindRegisteredDib(request.number);
    }
    if (!dib || dib->IsEmpty()) {
        plat::ShowMessageBox("You Fool!", "That's No Dib", plat::MbIcon::None, plat::MbButtons::Ok);
        return false;
    }
    const DibPeekOptions options{request.outline, request.fill, request.transparent};
    if (request.detectEdges) {
        // The edges are marked on a copy: what the library or a world holds stays as it is.
        CDib edges(*dib);
        edges.MarkMaskEdges();
        if (show) show(&edges, kPeekDibCaption, options);
    } else if (show) {
        show(dib, kPeekDibCaption, options);
    }
    return true;
}
