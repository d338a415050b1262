#pragma once
// The developer's tables of diplomacy, filled from the game by tag.
//
// TRelationshipDialog: rows "GP0 ".."GP6 ", each with number cells "rGP0".."rGP6"; a row r
// shows the relations (c, r) with c below r, the upper triangle is hidden; the cells are
// editable and written back on close only in developer mode. TGPTreatyDialog: the same
// grid showing treaty status, never editable and never written. Both fill the name headers
// "hori" (over the columns) and "vert" (down the rows), each holding texts "nam0".."nam6".
// Countries that do not exist are left alone, their names too.
//
// TClientDiplomacyDialog: the panel of a client state. Rows "GP0 ".."GP5 " show the six
// great powers other than the panel's, each with its flag "flag" (a cell of the flag strip),
// its name and a boycott toggle "boy ".
// Closing writes only the rows whose toggle the player changed: on, a boycott (300); off
// from a boycott, the open policy (100). A row left alone keeps its policy.

#include <array>
#include <cstdint>

#include "framework/DialogView.h"
#include "framework/Ids.h"
#include "framework/Picture.h"
#include "screens/ViewMgr.h"

inline constexpr std::int16_t kTableGreatPowers = 7;

// "GP0 " + n and "rGP0" + n.
constexpr std::int32_t GreatPowerRowTag(std::int32_t n) { return MakeId("GP0 ") + (n << 8); }
constexpr std::int32_t GreatPowerColumnTag(std::int32_t n) { return MakeId("rGP0") + n; }

// The texts "nam0", "nam1", ... of the header `header` of `grid` get the names of the
// countries first, first + 1, ... (`count` of them); a country that does not exist keeps its
// text. A missing header is reported and skipped.
void FillNameHeader(TView& grid, std::int32_t header, std::int16_t first, std::int16_t count);

// The heading of the client-state panels: "cnam" the client's name, "lfla" the great power's
// flag (picture 8700 + power), "rfla" the client's (8760 + client). A flag whose country has
// no picture (outside 0..6, 0..22) is left as it is.
void ShowClientHeading(TView& panel, std::int16_t greatPower, std::int16_t client);

class TRelationshipDialog : public TDialogView, public IWindowContent {
    KV_DECLARE_CLASS(TRelationshipDialog)

public:
    TRelationshipDialog() = default;
    TRelationshipDialog(const TRelationshipDialog& other) = default;
    virtual void Fill();
    // Posed as a status report, the grid fills itself.
    void Activate() override { Fill(); }
    // In developer mode the shown cells go back into the relations; then as a view.
    void Close() override;
};

class TGPTreatyDialog : public TDialogView, public IWindowContent {
    KV_DECLARE_CLASS(TGPTreatyDialog)

public:
    TGPTreatyDialog() = default;
    TGPTreatyDialog(const TGPTreatyDialog& other) = default;
    virtual void Fill();
    // Posed as a status report, the grid fills itself.
    void Activate() override { Fill(); }
};

class TClientDiplomacyDialog : public TPicture {
    KV_DECLARE_CLASS(TClientDiplomacyDialog)

public:
    static constexpr std::int16_t kRows = 6;
    static constexpr std::int16_t kOpenPolicy = 100;

    TClientDiplomacyDialog() = default;
    TClientDiplomacyDialog(const TClientDiplomacyDialog& other) = default;

    virtual void SetCountries(std::int16_t greatPower, std::int16_t client);
    void Close() override;

    // The great power row i shows (the i-th one other than the panel's); -1 past them.
    std::int16_t RowPower(std::int16_t row) const;

    std::int16_t fClient = -1;
    std::int16_t fGreatPower = -1;

private:
    // Each row's toggle as SetCountries left it.
    std::array<bool, kRows> fWasBoycott{};
};
