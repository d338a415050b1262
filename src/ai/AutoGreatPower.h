#pragma once
// TAutoGreatPower: the great power the computer plays. Its turn hooks hand the work to its
// three ministers (Minister.h, DefenseMinister.h) or act here: the interior minister runs
// the city and the civilians, the foreign minister trade and diplomacy, the defense
// minister the missions (Mission.h). On top of them the power keeps its military planning
// state: which provinces and sea zones interest it (0 none, 1 of interest, 2 a mission was
// launched for it) and its missions.
//
// A power reduced to a colony (BecomeColonyOf) is a shell: no ministers, city, missions or
// navy. It acts on nothing, answers every question no, and its thresholds use personality
// 0.
//
// Saved record, after the great power's (whose presence bits 0..2 carry the ministers):
// the reserved goods of commodities 7..12 (6 x 2, big-endian), the province interest (384
// bytes), the zone interest (112 bytes), the mission count (4, little-endian) and each
// mission as an object of its class (a stream that carries no objects writes and reads
// none). Read checks: each minister's personality, interest values 0..2, the count, each
// object a mission of this power; a bad record is refused and the power keeps what it had.

#include <array>
#include <cstdint>
#include <vector>

#include "economy/GreatPower.h"
#include "framework/Lists.h"

class TMinister;
class TForeignMinister;
class TCityInteriorMinister;
class TDefenseMinister;
class TMission;
class IComputerPlayers;

inline constexpr int kInterestProvinces = 384;
inline constexpr int kInterestZones = 112;
// The commodities another power may ask this one to sell: food, fabric, lumber, paper,
// steel and fuel.
inline constexpr int16_t kFirstReservedGood = 7;
inline constexpr int kReservedGoods = 6;
// What ReserveGoods adds to the stock and the offer.
inline constexpr int16_t kReserveStep = 4;

class TAutoGreatPower : public TGreatPower {
    KV_DECLARE_CLASS(TAutoGreatPower)

public:
    TAutoGreatPower();
    // Frees the ministers and the missions.
    ~TAutoGreatPower() override;

    // The great power's Init (never human), no reserves, the defense, foreign and interior
    // ministers of the personalities (the interior one asked to keep (1, 2) in mind), no
    // interest and no missions.
    void InitComputerPower(int16_t id, int16_t kind, int16_t interior, int16_t foreign,
                           int16_t defense) override;

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // The great power's part of the supplement, then this power's: the planning figures
    // (three floats, as the 4 bytes of each one's bits: garrison per province, extra defence
    // per province, sea need per mission), which the missions made before the next turn's
    // ratings are sized by; then the number of missions (4) and for each mission, in order,
    // its navy part's links (TNavyMission::Links: the task force's place, the recon ship's,
    // 4 each, -1 for none; both -1 for a mission with no navy part). A figure that is not a
    // finite number, or links that do not fit their mission (or name a task force another
    // mission formed) refuse the load; a part that ends after the figures, or counts other
    // missions than the record gave, leaves the links unset.
    void WriteSupplement(TStream& stream) override;
    void ReadSupplement(TStream& stream) override;

    // --- missions ------------------------------------------------------------------------------
    // A mission of the kind when the target still interests the power (see AutoGreatPower.cpp);
    // returns the second province, or 0 / the zone when nothing was launched. A shell
    // launches nothing.
    int16_t LaunchOperation(int16_t kind, int16_t province, int16_t zone, int16_t second);
    // A defend mission for every reachable province, then the control of the sea before the
    // home port and the escort in it.
    void CreateDefensiveMissions() override;
    // The country's provinces (reachable ones) and the sea before its home port, and before
    // the home port of its best-related great power, become of interest (or of none).
    void MarkCountryInterest(int16_t country, bool on);
    // Missions dropped or replaced until a whole pass changes nothing.
    void ValidateMissions();
    // The upkeep after validation (MissionUpkeep.cpp). The missions sorted most urgent,
    // then most efficient, first; at most one land and one naval offensive run (an
    // invasion is both), the others are put on hold: a mission yields to a later one of
    // the same offensives unless it is at least 10 % more efficient. A CRITICAL mission
    // always runs.
    void SetOperationHolds();
    // Every mission gives back the forces it may lose; then every free ship, and every
    // free army unit, in turn goes to the neediest mission part of its kind not on hold,
    // the force that best fits its needs first. With every part of a kind on hold the
    // forces of that kind stay free.
    void AssignForces();
    // The running missions' needs become at most three orders to the interior minister,
    // at most two of them ships, each the unit type or ship class that covers most of the
    // needs for its price. Nothing without a city, or when nothing is lacking.
    void PlanMilitaryPurchases();
    // A war began for this power (the diplomacy manager's call).
    void PruneMissions() override { ValidateMissions(); }
    // Once a turn after the military ratings: the fixed units go to their province's defend
    // mission, then every mission's assessment, then ValidateMissions, SetOperationHolds,
    // AssignForces and PlanMilitaryPurchases. Nothing without a city.
    void UpdateMissions(int32_t argument) override;
    // Removes and frees every mission.
    void DeleteMissions();
    const TList& Missions() const { return fMissions; }
    // The interest in a province or sea zone (0 outside the tables); setting one outside
    // them does nothing, nor does a value other than 0..2.
    uint8_t ProvinceInterest(int16_t province) const;
    uint8_t ZoneInterest(int16_t zone) const;
    void SetProvinceInterest(int16_t province, uint8_t value);
    void SetZoneInterest(int16_t zone, uint8_t value);

    // --- goods another power asked for ---------------------------------------------------------
    // Four more units of a commodity 7..12 in the warehouse and on offer, remembered as
    // reserved; any other commodity is ignored.
    void ReserveGoods(int16_t commodity);
    int16_t ReservedGoods(int16_t commodity) const; // 0 outside 7..12

    // --- the ministers -------------------------------------------------------------------------
    TForeignMinister* ForeignMinister() const;
    TCityInteriorMinister* InteriorMinister() const;
    TDefenseMinister* DefenseMinister() const;
    TObject* MinisterObject(int16_t kind) const override;
    int16_t InteriorPersonality() const;
    int16_t ForeignPersonality() const override;
    int16_t DefensePersonality() const override;

    // --- the country's and the great power's hooks ----------------------------------------------
    // Dismantles the power when it loses its capital (see AutoGreatPower.cpp).
    void BecomeColonyOf(int16_t g) override;
    void RemoveProvince(int16_t province) override;
    void AddProvince(int16_t province) override;
    void MemberJoined(int16_t country) override;
    void PurchaseItem(int16_t commodity, int16_t units, int32_t price) override;
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) override;
    void ReceiveOffer(int16_t from, int16_t code) override;
    void AddDiplomacyNotice(int16_t /*country*/, int16_t /*code*/) override {}
    void DoCity() override;
    // The interior minister runs the city's end of turn itself (RunCity): here only the
    // transport supply and the provinces' development.
    void EndOfTurnEconomy() override;
    // The interior minister chooses the capital site (the national-capital site when it
    // finds none) and sets up its start.
    int16_t ChooseCapitalSite() override;
    void CapitalFounded(int16_t tile) override;
    void InformPlayer(std::string_view /*text*/, int16_t /*style*/) override {}
    void ComputeTransportSupply() override;
    void DoCivilians() override;
    void DoMilitary() override;
    void SetTradeOrders() override;
    void PostTradeNews(int16_t commodity, int16_t asker) override;
    void ClearTradeOrders() override;
    void DoForeignPolicy() override;
    // The foreign minister's part: the wanted commodity asked of another power, the city's
    // wishes to buy and its involvement, and its iron and coal wishes (please-buy not 0).
    void PlaceInteriorBid() override;
    void PleaseBuy(int16_t commodity, int16_t amount) override;
    void SetInvolved() override;
    bool ImportWanted(int16_t commodity) const override;
    bool SetDiplomacyPolicy(int16_t country, int16_t code) override;
    void ShowNewsScreen() override {}
    void AnswerOffers() override;
    void DeclareWarOn(int16_t country, int16_t cause, int16_t other) override;
    // --- war, alliance and target decisions (WarDecisions.cpp) ---------------------------------
    // The power defends the minor when its estimates beat its war threshold; already at war
    // with the aggressor, it takes the minor into its empire instead.
    void ConsiderWarOfIntervention(int16_t aggressor, int16_t minor) override;
    // Joins its ally's war when its estimates beat its war threshold, else ends the alliance.
    void ConsiderWarOfAlliance(int16_t first, int16_t second, int16_t side) override;
    bool ConsiderAllianceOfferFrom(int16_t country) override;
    // The country becomes the war target; with a target already, the countries it is not at
    // war with stop being targets and of interest.
    void SetWarTarget(int16_t country) override;
    // The provinces of the enemies and their empires, and those holding raw materials the
    // city lacks, become of interest.
    void UpdateProvinceInterest();
    // One factor of a target's score (kinds 1..7: army, navy, garrison, naval presence,
    // relation, province value, zone value), never NaN.
    float TargetFactor(int16_t kind, int16_t province, int16_t zone, int16_t country) const;
    // A province's score as a target bordering the power (0), reached through the staging
    // province (1) or overseas (2); a sea zone's score.
    float ValueLandTarget(int16_t province, int16_t kind, int16_t staging) const;
    float ValueSeaTarget(int16_t zone) const;
    // Once in the military phase: the best target that beats its threshold gets a mission.
    void ChooseTarget() override;
    void GameOver() override {}
    void DoMoneyLenders() override {}
    void ReportNewUnits() override {}
    // Every civilian leaves the map and is freed, the last first.
    void DisbandCivilians();

    // The three force estimates from the turn's military ratings (MilitaryRating.h).
    void AssessMilitaryStanding() override;

    // The planning figures, recomputed each turn from the military ratings (kept in the
    // saved game's supplement): the garrison strength each province gets, the extra defence
    // of a vulnerable one, and the strength each sea-control mission should have.
    float fGarrisonPerProvince = 0.0f;
    float fExtraDefensePerProvince = 0.0f;
    float fSeaNeedPerMission = 0.0f;

protected:
    uint8_t MinisterBits() const override;
    void WriteMinisters(TStream& stream) override;
    void ReadMinistersAside(TStream& stream, uint8_t bits) override;
    void ReadExtraAside(TStream& stream, int16_t id) override;
    void TakeReadAside() override;

private:
    void FreeMinisters();
    void DropReadAside();

    std::array<TMinister*, 3> fMinisters{};  // foreign, interior, defense; owned
    std::array<int16_t, kReservedGoods> fReservedGoods{};
    std::array<uint8_t, kInterestProvinces> fProvinceInterest{};
    std::array<uint8_t, kInterestZones> fZoneInterest{};
    TList fMissions; // TMission objects, owned

    // What ReadFrom read aside, taken only when the whole record was good.
    struct TReadAside {
        std::array<TMinister*, 3> ministers{};
        std::array<int16_t, kReservedGoods> reserved{};
        std::array<uint8_t, kInterestProvinces> provinces{};
        std::array<uint8_t, kInterestZones> zones{};
        std::vector<TMission*> missions;
    };
    TReadAside fAside;
};

// Replaces the human great power `id` by the computer: the personalities are drawn
// (defense, then foreign, then interior), the human's state moves into a new computer
// power, which takes its place in the country table, and its defensive missions are made.
// Null, and nothing changed, when `id` is no human great power of the running game.
TAutoGreatPower* TakeOverHumanPower(int16_t id);

// Makes sure the computer players' classes are part of the program (with the country
// classes of RegisterCountryClasses), so that the game factory and saved games find them
// by name. The program calls it once at start-up.
void RegisterComputerPlayerClasses();

// What the computer players answer the rest of the game (the military ratings, the
// strength of forces near a province or in a sea zone); RegisterComputerPlayerClasses
// installs it where no other answer is installed.
IComputerPlayers& ComputerPlayerAnswers();
