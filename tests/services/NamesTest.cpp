/*
 * Checks how names are made: the weighted tables, the number generator, names built from chosen
 * draws, the filter for refused words, and the names of countries and cities. GenerateName takes
 * its draws from a callable, here a scripted list or NameRandom, while RandomName works from the
 * global gNameRandomSeed. Making a name moves that seed on, so a test that compares two results
 * sets it again before each. Listed city names also depend on counters kept between calls, which
 * MakeCityName(-1, true) puts back to the start.
 */
#include "services/Names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "../framework/FrameworkTestSupport.h"
#include "../engine/EngineTestSupport.h"
#include "framework/Failure.h"

namespace names_test {

namespace {

// Draws from a fixed list; counts what was drawn beyond it (those draws give 0).
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int32_t> values) : fValues(std::move(values)) {}
    // The callable points back at this object, so the object has to outlive it and stay where it
    // is. Two callables from one object would carry on through the same list.
    NameDraw Draw() {
        return [this] { return fNext < fValues.size() ? fValues[fNext++] : (++fExtra, 0); };
    }
    // Catches both directions: values left over mean too few draws were made, and fExtra above 0
    // means too many.
    bool AllUsedExactly() const { return fNext == fValues.size() && fExtra == 0; }

private:
    std::vector<int32_t> fValues;
    // Stops at fValues.size(); later draws raise fExtra instead.
    size_t fNext = 0;
    size_t fExtra = 0;
};

// Seeds once and lets all the names follow from one running sequence, so each name depends on the
// draws made for those before it. The seed stays where the last name left it.
std::vector<std::string> NamesFromSeed(uint32_t seed, int16_t style, int count) {
    gNameRandomSeed = seed;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(RandomName(style));
    }
    return names;
}

TEST(NameTables, EntryCountsAndWeightsMatchTheirModuli) {
    const auto checkClusters = [](const NameClusterTable& t, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(static_cast<int32_t>(t.entries.size()), t.count);
        int32_t total = 0;
        for (const NameCluster& c : t.entries) {
            EXPECT_GT(c.weight, 0) << c.text;
            EXPECT_STRNE(c.text, "");
            total += c.weight;
        }
        // The weights cover 0 to total - 1 and a draw is reduced to 0 to modulus - 1. The modulus
        // may therefore be smaller than the total, which only trims the chance of the last
        // entries, but never larger.
        EXPECT_EQ(total, t.total);
        EXPECT_LE(t.modulus, t.total); // every draw lands on an entry
    };
    const auto checkCounts = [](const NameCountTable& t, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(static_cast<int32_t>(t.weights.size()), t.count);
        // Unlike cluster weights, single count weights are not required to be above 0; only their
        // sum has to fit, here exactly.
        EXPECT_EQ(std::accumulate(t.weights.begin(), t.weights.end(), 0), t.modulus);
    };
    for (int style = 0; style <= 4; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        const WeightedNameStyle& s = GetWeightedNameStyle(style);
        EXPECT_LT(s.startThreshold, s.startModulus);
        // The two count tables split the range of the start draw between them. In style 0 the
        // threshold is 963 of 1370, so the counts after a consonant add up to 963 and those after
        // a vowel to 407.
        EXPECT_EQ(s.countAfterConsonant.modulus, s.startThreshold);
        EXPECT_EQ(s.countAfterVowel.modulus, s.startModulus - s.startThreshold);
        checkCounts(s.countAfterConsonant, "counts after a consonant");
        checkCounts(s.countAfterVowel, "counts after a vowel");
        checkClusters(s.startConsonants, "start consonants");
        checkClusters(s.startVowels, "start vowels");
        checkClusters(s.middleVowels, "middle vowels");
        checkClusters(s.middleConsonants, "middle consonants");
        checkClusters(s.endVowels, "end vowels");
        // Style 1 has an empty table here, so the checks for positive weights and matching totals
        // are replaced by the check for emptiness below.
        if (style != 1) {
            checkClusters(s.endConsonants, "end consonants");
        }
    }
    EXPECT_TRUE(GetWeightedNameStyle(1).endConsonants.entries.empty());

    const auto checkList = [](const NameList& l) {
        EXPECT_EQ(static_cast<int32_t>(l.entries.size()), l.count);
    };
    const SyllableNameStyle& syllables = GetSyllableNameStyle();
    EXPECT_EQ(syllables.syllableCounts.size(), 10u);
    checkList(syllables.vowels);
    checkList(syllables.consonants);
    const BiasedNameStyle& biased = GetBiasedNameStyle();
    for (const NameList* l : {&biased.startConsonants, &biased.startVowels, &biased.middleVowels,
                              &biased.middleConsonants, &biased.endVowels, &biased.endConsonants}) {
        checkList(*l);
    }
}

// The expected seeds fit seed * 22695477 + 1 modulo 2^32, and the results are bits 12 to 26 of the
// new seed: 22695478 >> 12 is 5540. Starting from 0xFFFFFFFF makes the product wrap, which
// unsigned arithmetic defines and signed arithmetic does not.
TEST(NameGenerator, StepsTheSecondRuleInUnsigned32Bits) {
    gNameRandomSeed = 1;
    EXPECT_EQ(NameRandom(), 5540);
    EXPECT_EQ(gNameRandomSeed, 22695478u);
    gNameRandomSeed = 0xFFFFFFFFu;
    EXPECT_EQ(NameRandom(), 27227);
    EXPECT_EQ(gNameRandomSeed, 4272271820u);
}

TEST(NameGenerator, BuildsNamesFromItsDraws) {
    const struct {
        int style;
        // Consumed in order, one value per choice. For "Las", 962 gives a consonant start, the
        // next 0 the count, and the last three the clusters L, a and s. A first draw of 963 starts
        // with a vowel instead, and 1370 wraps round to 0, a consonant again.
        std::vector<int32_t> draws;
        const char* name;
    } cases[] = {
        // Style 0: consonant start below 963 of 1370, then count, start, middle, end.
        {0, {962, 0, 0, 0, 0}, "Las"},
        {0, {963, 0, 389, 0, 0}, "Oite"},
        {0, {963, 0, 382, 0, 0}, "Eute"},
        {0, {0, 356, 0, 0, 0, 0}, "Late"},       // second count weight: four clusters
        {0, {1370, 0, 924 + 923, 0, 0}, "Cras"}, // draws are taken modulo each table
        // A weight of 0 is never chosen.
        {1, {197, 8, 0, 0, 0, 0, 0}, "Anania"},
        {2, {196, 0, 0, 0, 0, 0}, "Aton"},
        // Style 5: syllable count, then per syllable its kind and letters.
        {5, {0, 1, 2, 0, 3, 5, 1, 4, 2, 0, 0, 0}, "Nitar"},
        {5, {4, 0, 1, 3, 0, 20, 3, 7, 4}, "Eoxu"},
        // Style 6: k, start, then low-biased choices (value, extra count, extras).
        {6, {40, 10, 3, 0, 1, 0, 2, 0, 6, 0}, "Ering"},
        {6, {0, 3, 5, 2, 7, 1, 0, 0, 0, 0}, "Nen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(GenerateName(c.style, draws.Draw()), c.name);
        // The number of draws matters as much as the text: one more or one fewer would shift every
        // later name from the same seed.
        EXPECT_TRUE(draws.AllUsedExactly());
    }
}

TEST(RandomName, TheSameSeedGivesTheSameNames) {
    for (int16_t style = 0; style < 7; ++style) {
        SCOPED_TRACE(style);
        const auto first = NamesFromSeed(12345, style, 20);
        EXPECT_EQ(NamesFromSeed(12345, style, 20), first);
        // Compares whole lists of 20, because two seeds may well agree on a single name.
        EXPECT_NE(NamesFromSeed(54321, style, 20), first);
        for (const std::string& name : first) {
            ASSERT_FALSE(name.empty());
            // The cast is needed because isupper is undefined for negative values, which a plain
            // char can hold.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        }
    }
    // Styles repeat modulo 7: 7 acts as 0 and 13 as 6.
    EXPECT_EQ(NamesFromSeed(777, 7, 10), NamesFromSeed(777, 0, 10));
    EXPECT_EQ(NamesFromSeed(777, 13, 10), NamesFromSeed(777, 6, 10));
}

TEST(RandomName, StyleOneNamesEndInAnEndVowel) {
    const NameClusterTable& ends = GetWeightedNameStyle(1).endVowels;
    for (const std::string& name : NamesFromSeed(99, 1, 300)) {
        bool endsWithVowel = false;
        for (const NameCluster& c : ends.entries) {
            const std::string end = c.text;
            // The strict size comparison asks for at least one character before the ending, so a
            // name that is nothing but an end vowel does not count.
            endsWithVowel |= name.size() > end.size() && name.ends_with(end);
        }
        EXPECT_TRUE(endsWithVowel) << name;
    }
}

TEST(RandomName, ANegativeStyleIsAFailure) {
    // Set up before the call so that it is in place when the failure shows its box.
    RecordedBoxes boxes;
    try {
        RandomName(-3);
        // Reached only if RandomName returns normally; without it, a call that throws nothing
        // would skip the checks in the handler unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.Code(), 1);
        EXPECT_EQ(failure.Message(), 1);
    }
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

// The filter looks for a listed word anywhere in the name and respects case, so each word is tried
// alone, at the start, at the end, and with its capital lowered.
TEST(NameFilter, RefusesListedWordsWithTheirCapital) {
    EXPECT_EQ(GetNameFilterWords().size(), 30u);
    std::set<std::string_view> distinct;
    for (std::string_view word : GetNameFilterWords()) {
        SCOPED_TRACE(std::string(word));
        distinct.insert(word);
        // An empty word would be found in every name, and word[0] below needs at least one
        // character, hence the fatal check.
        ASSERT_GE(word.size(), 3u);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(word[0])));
        for (char c : word.substr(1)) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)));
        }
        const std::string name(word);
        EXPECT_TRUE(IsForbiddenName(name));
        EXPECT_TRUE(IsForbiddenName(name + "ia"));
        EXPECT_TRUE(IsForbiddenName("Ka" + name));
        std::string lower = name;
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        // K is the only capital left here, so only a listed word starting with K could still
        // match. Keep that in mind when adding such a word.
        EXPECT_FALSE(IsForbiddenName("Ka" + lower));
    }
    EXPECT_EQ(distinct.size(), 30u);
    EXPECT_FALSE(IsForbiddenName("Lanterne"));
    EXPECT_FALSE(IsForbiddenName(""));
}

TEST(NameFilter, AForbiddenNameIsGeneratedAgain) {
    // Find a seed whose first unfiltered name is refused by the filter.
    for (uint32_t seed = 1; seed < 2000000; ++seed) {
        for (int16_t style = 0; style < 7; ++style) {
            gNameRandomSeed = seed;
            const std::string unfiltered = GenerateName(style, NameRandom);
            if (!IsForbiddenName(unfiltered)) {
                continue;
            }
            // Generating the unfiltered name moved the seed. Setting it back makes RandomName meet
            // the refused name on its first try, so a different result shows that it drew again.
            gNameRandomSeed = seed;
            const std::string name = RandomName(style);
            EXPECT_NE(name, unfiltered);
            EXPECT_FALSE(IsForbiddenName(name)) << name;
            return;
        }
    }
    FAIL() << "no seed gives a refused name";
}

// Countries 0 and 6 use their own number as the style. From 7 on, the cases fit (country - 7) / 4:
// 14 gives 1, 15 gives 2 and 22 gives 3.
TEST(CountryNames, StyleFollowsTheCountry) {
    const struct {
        int16_t country;
        int16_t style;
    } cases[] = {{0, 0}, {6, 6}, {7, 0}, {10, 0}, {11, 1}, {14, 1}, {15, 2}, {19, 3}, {22, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        // Compared modulo 7 because RandomName treats styles that far apart alike.
        EXPECT_EQ(CountryNameStyle(c.country) % 7, c.style);
        gNameRandomSeed = 4242;
        const std::string name = RandomNameForCountry(c.country);
        gNameRandomSeed = 4242;
        EXPECT_EQ(name, RandomName(c.style));
        gNameRandomSeed = 4242;
        EXPECT_EQ(MakeCountryName(c.country, false), name);
    }
}

TEST(CountryNames, HistoricalNamesComeFromTheList) {
    // Country names sit in list 10005, and an id is list * 100 + entry + 1, so country 22 reads
    // 1000523.
    TestStrings strings({{1000501, "Ruritania"}, {1000523, "Borduria"}});
    EXPECT_EQ(MakeCountryName(0, true), "Ruritania");
    EXPECT_EQ(MakeCountryName(22, true), "Borduria");
    EXPECT_EQ(MakeCountryName(5, true), ""); // missing
}

TEST(CityNames, RegionsHandOutTheirListInTurn) {
    // Region 3 reads list 8003 and region 22 list 8022. Handing out starts at the second entry, so
    // "Capital" is never expected below.
    TestStrings strings({{800301, "Capital"},
                         {800302, "First"},
                         {800303, "Second"},
                         {800304, "Third"},
                         {802202, "Minor"}});
    // Clears the counters first, since they outlive a single test.
    EXPECT_EQ(MakeCityName(-1, true), "");
    EXPECT_EQ(MakeCityName(3, true), "First");
    // Asking for region 22 between two calls for region 3 shows that each region has its own
    // counter.
    EXPECT_EQ(MakeCityName(22, true), "Minor");
    EXPECT_EQ(MakeCityName(3, true), "Second");
    EXPECT_EQ(MakeCityName(3, true), "Third");
    EXPECT_EQ(MakeCityName(-1, true), "");
    EXPECT_EQ(MakeCityName(3, true), "First");
    // Regions that are not countries have no names.
    EXPECT_EQ(MakeCityName(23, true), "");
    EXPECT_EQ(MakeCityName(-2, true), "");
    EXPECT_EQ(MakeCityName(255, false), "");

    gNameRandomSeed = 31;
    const std::string random = MakeCityName(3, false);
    gNameRandomSeed = 31;
    EXPECT_EQ(random, RandomName(3));
    EXPECT_EQ(MakeCityName(3, true), "Second"); // random names leave the counters alone
}

} // namespace

} // namespace names_test
