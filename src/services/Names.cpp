/*
 * Supplies names for countries and cities, either read from the game's string lists or made up
 * from letter clusters. A made-up name has a style number, which picks one of three ways: walks
 * through weighted tables, whole syllables, or choices that favour the front of a list. Random
 * numbers come through a draw function called in a set order, so the same draws give the same
 * name. RandomName passes NameRandom as that function and tries again while the name holds a
 * refused word. Historical city names also depend on per-region counters, which MakeCityName
 * advances and resets.
 */
#include "services/Names.h"

#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Failure.h"
#include "framework/Random.h"

#include <algorithm>
#include <array>
#include <cctype>

// NameRandom builds its generator from this before a draw and stores the new state here after it,
// so this is what carries over from one draw to the next.
uint32_t gNameRandomSeed = 0;

namespace {

// Weighted styles 0 to 4: each table lists clusters with their weights in table order.
// Style 0
constexpr int32_t kS0CountAfterConsonant[] = {356, 328, 80, 135, 40, 20, 4};
// The index of the chosen weight plus three is the number of clusters in the name, start and end
// included. A draw of 100 passes 92 and lands in 133, index 1, so the name has four clusters.
constexpr int32_t kS0CountAfterVowel[] = {92, 133, 145, 14, 14, 9};
constexpr NameCluster kS0StartConsonants[] = {
    {"L", 128}, {"M", 115}, {"R", 108}, {"H", 91}, {"S", 81}, {"V", 79}, {"C", 50}, {"G", 48},
    {"Ch", 42}, {"P", 37}, {"D", 29}, {"B", 28}, {"T", 26}, {"N", 15}, {"Pr", 14}, {"Rh", 13},
    {"Fr", 12}, {"Cr", 8},
};
// The weights add up to 397 but the modulus is 390, so the last entry loses the difference: "Oi"
// is chosen for 383 to 389, 7 chances in 390. Moving entries about changes which one is cut.
constexpr NameCluster kS0StartVowels[] = {
    {"A", 98}, {"O", 85}, {"E", 66}, {"Ea", 66}, {"I", 31}, {"Au", 19}, {"Eu", 18}, {"Oi", 14},
};
constexpr NameCluster kS0MiddleVowels[] = {
    {"a", 369}, {"e", 354}, {"i", 223}, {"o", 219}, {"oi", 108}, {"au", 105}, {"u", 100},
    {"ai", 44}, {"ou", 40}, {"ei", 31}, {"ie", 29},
};
constexpr NameCluster kS0MiddleConsonants[] = {
    {"t", 180}, {"r", 179}, {"c", 153}, {"v", 97}, {"n", 81}, {"nn", 73}, {"gr", 58}, {"s", 52},
    {"nt", 45}, {"rn", 43}, {"lp", 33}, {"ll", 31}, {"d", 29}, {"l", 28}, {"gn", 25},
    {"rd", 23}, {"q", 21}, {"nc", 20}, {"m", 20}, {"nd", 19}, {"ss", 18}, {"ndr", 16},
    {"rth", 14}, {"tl", 13}, {"rm", 12}, {"rr", 12}, {"nch", 11}, {"rs", 10}, {"y", 9},
    {"yr", 9}, {"cl", 8}, {"sn", 8}, {"sg", 8}, {"b", 7}, {"ntr", 7}, {"z", 7}, {"mm", 7},
};
constexpr NameCluster kS0EndVowels[] = {
    {"e", 677}, {"i", 14}, {"ie", 11}, {"oie", 11},
};
constexpr NameCluster kS0EndConsonants[] = {
    {"s", 160}, {"f", 96}, {"rc", 80}, {"r", 72}, {"n", 41}, {"t", 31}, {"l", 22}, {"rd", 16},
    {"rn", 15}, {"ts", 9}, {"nt", 8}, {"y", 8}, {"rr", 8}, {"rs", 8}, {"x", 8}, {"z", 7},
    {"lt", 6}, {"ys", 6}, {"c", 6}, {"rt", 6},
};

// Style 1
constexpr int32_t kS1CountAfterConsonant[] = {0, 53, 0, 137, 0, 7};
// A zero weight cannot be chosen, as taking 0 away does not make the remainder negative. So a
// vowel start gives 3, 5 or 7 clusters and a consonant start 4, 6 or 8. Either way the name ends
// in a vowel, so the style can do without a table of end consonants.
constexpr int32_t kS1CountAfterVowel[] = {8, 0, 26, 0, 4};
constexpr NameCluster kS1StartConsonants[] = {
    {"L", 26}, {"P", 25}, {"C", 22}, {"V", 21}, {"S", 19}, {"R", 18}, {"T", 15}, {"M", 13},
    {"B", 9}, {"Tr", 6}, {"G", 6}, {"Fr", 5}, {"F", 4}, {"N", 3},
};
constexpr NameCluster kS1StartVowels[] = {
    {"A", 16}, {"E", 12}, {"U", 4}, {"O", 2}, {"Ao", 2},
};
constexpr NameCluster kS1MiddleVowels[] = {
    {"a", 122}, {"e", 83}, {"o", 76}, {"i", 70}, {"u", 18}, {"ie", 13},
};
constexpr NameCluster kS1MiddleConsonants[] = {
    {"n", 60}, {"l", 48}, {"m", 35}, {"r", 28}, {"t", 21}, {"s", 16}, {"rd", 16}, {"c", 16},
    {"nt", 16}, {"gn", 15}, {"sc", 13}, {"z", 12}, {"v", 12}, {"mb", 11}, {"br", 10}, {"g", 10},
    {"ss", 8}, {"mp", 7}, {"d", 6}, {"st", 6}, {"nz", 6}, {"gl", 5}, {"zz", 5}, {"ll", 5},
    {"rch", 4}, {"rn", 4}, {"lt", 3}, {"gg", 3}, {"rb", 3}, {"cc", 3}, {"b", 2}, {"rr", 2},
    {"nn", 2}, {"mbr", 2},
};
constexpr NameCluster kS1EndVowels[] = {
    {"ia", 72}, {"a", 62}, {"o", 46}, {"e", 26}, {"i", 19},
};

// Style 2
constexpr int32_t kS2CountAfterConsonant[] = {51, 10, 85, 14, 30, 5, 1};
constexpr int32_t kS2CountAfterVowel[] = {0, 8, 2, 5};
constexpr NameCluster kS2StartConsonants[] = {
    {"H", 24}, {"W", 22}, {"N", 16}, {"B", 11}, {"K", 10}, {"S", 10}, {"M", 10}, {"P", 10},
    {"C", 9}, {"F", 8}, {"Gr", 6}, {"L", 6}, {"D", 5}, {"R", 5}, {"Br", 4}, {"Ch", 4}, {"T", 4},
    {"V", 3}, {"G", 3}, {"Cl", 3}, {"Str", 3}, {"St", 3}, {"Sh", 2}, {"Wh", 2}, {"Cr", 2},
    {"Sm", 1}, {"Pl", 1}, {"Bl", 1},
};
constexpr NameCluster kS2StartVowels[] = {
    {"A", 5}, {"E", 3}, {"Ea", 2}, {"U", 2}, {"Eu", 2},
};
constexpr NameCluster kS2MiddleVowels[] = {
    {"o", 97}, {"e", 90}, {"a", 83}, {"i", 62}, {"oo", 12}, {"u", 12}, {"ou", 11}, {"ea", 8},
};
constexpr NameCluster kS2MiddleConsonants[] = {
    {"t", 12}, {"r", 8}, {"ngt", 8}, {"w", 6}, {"n", 6}, {"ns", 5}, {"lw", 5}, {"tt", 5},
    {"th", 4}, {"rw", 4}, {"d", 4}, {"ll", 4}, {"lb", 3}, {"l", 3}, {"nw", 3}, {"mb", 3},
    {"ct", 3}, {"st", 3}, {"nst", 3}, {"pp", 3}, {"nh", 3}, {"nt", 3}, {"nchl", 3}, {"mm", 2},
    {"ndsw", 2}, {"lh", 2}, {"ph", 2}, {"xt", 2}, {"v", 2}, {"rn", 2}, {"sh", 2}, {"nn", 2},
    {"ckl", 2}, {"ckh", 2}, {"rl", 2}, {"lth", 2}, {"tf", 2}, {"mpst", 2}, {"g", 2}, {"yt", 2},
    {"rt", 2}, {"m", 2}, {"ldg", 2}, {"k", 2}, {"thg", 2}, {"sw", 2}, {"dm", 2}, {"sd", 2},
    {"ng", 2}, {"sm", 1}, {"yf", 1}, {"rh", 1}, {"thf", 1}, {"wcr", 1}, {"b", 1}, {"rb", 1},
    {"ngsb", 1}, {"ptf", 1}, {"rlt", 1}, {"rk", 1}, {"mpt", 1}, {"h", 1}, {"yw", 1}, {"bb", 1},
    {"tn", 1}, {"s", 1}, {"nds", 1}, {"rm", 1}, {"lf", 1}, {"df", 1}, {"mst", 1}, {"rtl", 1},
    {"nd", 1}, {"rg", 1}, {"rs", 1}, {"pl", 1}, {"mt", 1}, {"ckw", 1}, {"ngsg", 1}, {"ryl", 1},
    {"rbl", 1}, {"ckn", 1}, {"lst", 1}, {"pt", 1}, {"ngf", 1}, {"thn", 1}, {"p", 1}, {"ch", 1},
    {"pn", 1}, {"ld", 1}, {"ls", 1}, {"nchm", 1}, {"tst", 1}, {"md", 1}, {"yn", 1}, {"rsm", 1},
    {"psg", 1}, {"lm", 1}, {"stm", 1}, {"dg", 1}, {"rls", 1}, {"ghtsbr", 1}, {"rns", 1},
    {"ngd", 1}, {"mbl", 1}, {"lg", 1}, {"ghg", 1},
};
constexpr NameCluster kS2EndVowels[] = {
    {"e", 24}, {"ia", 3}, {"ea", 2},
};
constexpr NameCluster kS2EndConsonants[] = {
    {"n", 38}, {"y", 13}, {"m", 12}, {"th", 12}, {"ll", 12}, {"d", 11}, {"rth", 10}, {"r", 8},
    {"st", 7}, {"rd", 6}, {"ch", 5}, {"ng", 5}, {"ry", 5}, {"w", 4}, {"rk", 4}, {"l", 3},
    {"rn", 3}, {"ss", 3}, {"sh", 2}, {"rs", 2}, {"s", 2}, {"tch", 1}, {"hns", 1}, {"t", 1},
    {"nk", 1}, {"cks", 1},
};

// Style 3
constexpr int32_t kS3CountAfterConsonant[] = {143, 73, 224, 56, 63, 23, 4};
constexpr int32_t kS3CountAfterVowel[] = {7, 31, 8, 21, 15, 7, 3};
constexpr NameCluster kS3StartConsonants[] = {
    {"C", 46}, {"B", 43}, {"M", 40}, {"S", 38}, {"H", 34}, {"P", 33}, {"R", 31}, {"J", 26},
    {"G", 26}, {"L", 25}, {"D", 21}, {"T", 20}, {"K", 20}, {"N", 19}, {"W", 19}, {"F", 16},
    {"Ch", 12}, {"Gr", 11}, {"V", 11}, {"St", 10}, {"Br", 6}, {"Tr", 6}, {"Fr", 6}, {"Fl", 5},
    {"Y", 5}, {"Th", 5}, {"Ph", 4}, {"Cl", 4}, {"Sh", 4}, {"Sp", 4}, {"Wh", 4}, {"Pr", 3},
    {"Sc", 3}, {"Spr", 3}, {"Pl", 2}, {"Lyk", 2},
};
constexpr NameCluster kS3StartVowels[] = {
    {"A", 44}, {"O", 15}, {"E", 12}, {"I", 11}, {"U", 4}, {"Au", 4},
};
constexpr NameCluster kS3MiddleVowels[] = {
    {"a", 335}, {"e", 260}, {"o", 215}, {"i", 199}, {"u", 63}, {"ou", 18}, {"ea", 15},
    {"oo", 14}, {"ia", 13}, {"ie", 10}, {"ua", 9}, {"ai", 9}, {"io", 8},
};
constexpr NameCluster kS3MiddleConsonants[] = {
    {"l", 49}, {"n", 44}, {"m", 39}, {"r", 35}, {"ll", 33}, {"v", 25}, {"t", 25}, {"c", 22},
    {"nc", 21}, {"s", 20}, {"nt", 20}, {"g", 19}, {"d", 18}, {"p", 17}, {"nd", 17}, {"b", 14},
    {"h", 12}, {"rr", 11}, {"rg", 11}, {"ss", 11}, {"k", 9}, {"w", 9}, {"f", 9}, {"st", 9},
    {"nn", 9}, {"rn", 8}, {"ng", 7}, {"sh", 7}, {"rt", 7}, {"ns", 6}, {"ch", 6}, {"bl", 6},
    {"yl", 5}, {"mp", 5}, {"tt", 5}, {"rm", 5}, {"dg", 5}, {"rl", 5}, {"lt", 5}, {"x", 5},
    {"rs", 4}, {"rv", 4}, {"y", 4}, {"rd", 4}, {"sk", 4}, {"br", 4}, {"ls", 3}, {"tr", 3},
    {"nv", 3}, {"ff", 3}, {"sc", 3}, {"dd", 3}, {"tl", 3}, {"lb", 3}, {"pp", 3}, {"nth", 2},
    {"nr", 2}, {"rwh", 2}, {"mpl", 2}, {"cks", 2}, {"ms", 2}, {"dl", 2}, {"nh", 2}, {"lph", 2},
    {"mm", 2}, {"wp", 2}, {"nst", 2}, {"mpt", 2}, {"ct", 2}, {"ld", 2}, {"nj", 2}, {"tf", 2},
    {"rb", 2}, {"sl", 2}, {"spr", 2}, {"rk", 2}, {"rf", 2}, {"rch", 2}, {"gg", 2}, {"ndr", 2},
    {"j", 2}, {"q", 2}, {"ttl", 2}, {"ncr", 1}, {"ngt", 1}, {"sn", 1}, {"lv", 1}, {"tch", 1},
    {"nb", 1}, {"hr", 1}, {"xc", 1}, {"rpr", 1}, {"ngl", 1}, {"lr", 1}, {"gl", 1}, {"cr", 1},
    {"yt", 1}, {"rh", 1}, {"thf", 1}, {"cs", 1}, {"xtr", 1}, {"mph", 1}, {"ryl", 1}, {"lh", 1},
    {"ftw", 1}, {"ngr", 1}, {"tn", 1}, {"nq", 1}, {"mst", 1}, {"kr", 1}, {"mf", 1}, {"rp", 1},
    {"yw", 1}, {"rsv", 1}, {"lymp", 1}, {"sbr", 1}, {"wb", 1}, {"bb", 1}, {"mpb", 1}, {"md", 1},
    {"gh", 1}, {"cl", 1}, {"kl", 1}, {"nk", 1}, {"ck", 1}, {"rj", 1}, {"nsw", 1}, {"sd", 1},
    {"tw", 1}, {"wst", 1}, {"lst", 1}, {"rw", 1}, {"ngh", 1}, {"gd", 1}, {"llf", 1},
    {"ssfr", 1}, {"hl", 1}, {"nkl", 1}, {"ffm", 1}, {"shm", 1}, {"z", 1}, {"ssw", 1},
    {"wkb", 1}, {"rtf", 1}, {"nbr", 1}, {"th", 1}, {"dn", 1}, {"sv", 1}, {"yb", 1}, {"lyb", 1},
    {"shl", 1}, {"pl", 1}, {"db", 1}, {"wh", 1}, {"df", 1}, {"rth", 1}, {"rtl", 1}, {"rc", 1},
    {"ntp", 1}, {"rct", 1}, {"rdf", 1}, {"mphr", 1},
};
constexpr NameCluster kS3EndVowels[] = {
    {"e", 86}, {"a", 43}, {"o", 24}, {"ia", 9}, {"i", 4}, {"ue", 3}, {"oe", 2}, {"eau", 2},
    {"au", 2}, {"io", 2},
};
constexpr NameCluster kS3EndConsonants[] = {
    {"n", 91}, {"r", 48}, {"s", 45}, {"y", 19}, {"ll", 16}, {"l", 16}, {"ng", 12}, {"sh", 12},
    {"nd", 11}, {"rt", 11}, {"m", 11}, {"t", 10}, {"d", 10}, {"nt", 10}, {"hn", 9}, {"tt", 9},
    {"ck", 9}, {"rd", 8}, {"st", 6}, {"ty", 6}, {"x", 6}, {"rs", 5}, {"ry", 5}, {"rk", 5},
    {"rn", 5}, {"w", 5}, {"nry", 4}, {"h", 4}, {"c", 4}, {"ns", 4}, {"wn", 3}, {"ft", 3},
    {"lt", 3}, {"th", 3}, {"ch", 3}, {"sp", 2}, {"wk", 2}, {"rg", 2}, {"rts", 2}, {"lf", 2},
    {"v", 2}, {"nty", 2}, {"ld", 2}, {"g", 2}, {"lk", 2}, {"rry", 2}, {"gh", 2}, {"dy", 2},
    {"tty", 1}, {"sky", 1}, {"tch", 1}, {"k", 1}, {"rgh", 1}, {"ss", 1}, {"p", 1}, {"rr", 1},
    {"rl", 1}, {"ws", 1}, {"ms", 1}, {"lls", 1}, {"dd", 1}, {"ght", 1}, {"pply", 1}, {"nk", 1},
};

// Style 4
constexpr int32_t kS4CountAfterConsonant[] = {394, 745, 575, 925, 273, 313, 19};
constexpr int32_t kS4CountAfterVowel[] = {10, 39, 59, 15, 31, 2};
constexpr NameCluster kS4StartConsonants[] = {
    {"N", 218}, {"L", 215}, {"P", 195}, {"V", 190}, {"M", 187}, {"B", 186}, {"K", 183},
    {"H", 160}, {"S", 157}, {"D", 146}, {"R", 141}, {"T", 116}, {"C", 108}, {"Z", 103},
    {"J", 71}, {"Br", 70}, {"Hr", 67}, {"Kr", 59}, {"Pr", 58}, {"St", 53}, {"Sl", 40},
    {"Tr", 33}, {"Str", 32}, {"Kl", 31}, {"G", 26}, {"Trn", 22}, {"Bystr", 22}, {"Sv", 21},
    {"Sp", 20}, {"Dr", 18}, {"Pl", 17}, {"Zl", 13}, {"Vr", 12}, {"Sm", 11}, {"F", 9}, {"Zv", 9},
    {"Hn", 8}, {"Dv", 8}, {"Ch", 8}, {"Sk", 8}, {"Vrb", 8}, {"Bl", 8}, {"Trst", 7}, {"Hl", 7},
    {"Zb", 7}, {"Kys", 6}, {"Kv", 5}, {"Hrnc", 5}, {"Gr", 5}, {"Krt", 5}, {"Vys", 5},
    {"Skl", 4}, {"Mn", 4}, {"Zd", 4}, {"Chr", 4},
};
// The modulus of 149 falls short of the sum of 155, so "A" is left with 147 and 148, 2 chances in
// 149 for a weight of 8.
constexpr NameCluster kS4StartVowels[] = {
    {"O", 93}, {"U", 28}, {"I", 26}, {"A", 8},
};
constexpr NameCluster kS4MiddleVowels[] = {
    {"o", 1916}, {"a", 1638}, {"i", 1038}, {"e", 987}, {"u", 478},
};
constexpr NameCluster kS4MiddleConsonants[] = {
    {"v", 552}, {"c", 376}, {"n", 341}, {"l", 317}, {"vc", 274}, {"r", 253}, {"s", 194},
    {"t", 174}, {"k", 157}, {"d", 142}, {"b", 136}, {"m", 106}, {"z", 103}, {"st", 97},
    {"rn", 91}, {"nsk", 88}, {"p", 87}, {"h", 83}, {"lk", 66}, {"ch", 55}, {"vsk", 54},
    {"sk", 53}, {"ck", 53}, {"ln", 52}, {"nc", 49}, {"zn", 45}, {"j", 43}, {"sl", 35},
    {"nk", 35}, {"tr", 34}, {"vn", 33}, {"br", 30}, {"lc", 29}, {"dn", 29}, {"pl", 28},
    {"sn", 26}, {"dz", 26}, {"rt", 23}, {"jn", 21}, {"ssk", 20}, {"tn", 20}, {"cn", 19},
    {"rc", 19}, {"rsk", 18}, {"pt", 17}, {"nn", 17}, {"bl", 16}, {"str", 16}, {"nt", 16},
    {"vk", 16}, {"dv", 14}, {"hr", 14}, {"dr", 14}, {"dhr", 13}, {"dl", 13}, {"rk", 13},
    {"nd", 13}, {"rv", 12}, {"rd", 12}, {"mn", 11}, {"pr", 10}, {"bn", 10}, {"tk", 10},
    {"ls", 8}, {"rl", 8}, {"lt", 8}, {"f", 8}, {"dk", 8}, {"dc", 8}, {"mb", 8}, {"g", 7},
    {"zm", 6}, {"mr", 6}, {"zsk", 6}, {"rm", 6}, {"dm", 6}, {"kr", 6}, {"tl", 6}, {"pc", 6},
    {"ndr", 6}, {"mpl", 6}, {"mc", 5}, {"kl", 5}, {"cht", 5}, {"hl", 5}, {"pn", 5},
};
constexpr NameCluster kS4EndVowels[] = {
    {"a", 1060}, {"e", 818}, {"o", 104}, {"ou", 45},
};
constexpr NameCluster kS4EndConsonants[] = {
    {"ny", 188}, {"v", 188}, {"d", 121}, {"n", 112}, {"c", 109}, {"k", 99}, {"s", 67},
    {"m", 66}, {"r", 43}, {"ky", 26}, {"l", 24}, {"lny", 18}, {"lky", 16}, {"j", 15},
    {"vsky", 13}, {"ly", 12}, {"rny", 11}, {"ry", 11}, {"dy", 10}, {"nky", 9}, {"chy", 9},
    {"cky", 9}, {"z", 9}, {"hy", 8}, {"zny", 8}, {"t", 8}, {"ty", 8}, {"vy", 6}, {"nsky", 6},
    {"ch", 6}, {"b", 6}, {"by", 5}, {"st", 4}, {"ssky", 4}, {"rsky", 4}, {"mky", 4}, {"h", 4},
};

// Per style: start modulus and threshold; the count weights after a consonant and after
// a vowel start (weights, modulus, entry count); then the cluster tables (entries,
// modulus, stated entry count, stated weight total).
constexpr std::array<WeightedNameStyle, 5> kWeightedStyles = {{
    {1370, 963,
     {kS0CountAfterConsonant, 963, 7}, {kS0CountAfterVowel, 407, 6},
     {kS0StartConsonants, 924, 18, 924}, {kS0StartVowels, 390, 8, 397},
     {kS0MiddleVowels, 1604, 11, 1622}, {kS0MiddleConsonants, 1384, 37, 1386},
     {kS0EndVowels, 704, 4, 713}, {kS0EndConsonants, 610, 20, 613}},
    {235, 197,
     {kS1CountAfterConsonant, 197, 6}, {kS1CountAfterVowel, 38, 5},
     {kS1StartConsonants, 192, 14, 192}, {kS1StartVowels, 36, 5, 36},
     {kS1MiddleVowels, 378, 6, 382}, {kS1MiddleConsonants, 414, 34, 415},
     {kS1EndVowels, 225, 5, 225}, {{}, 0, 0, 0}},
    {211, 196,
     {kS2CountAfterConsonant, 196, 7}, {kS2CountAfterVowel, 15, 4},
     {kS2StartConsonants, 188, 28, 188}, {kS2StartVowels, 14, 5, 14},
     {kS2MiddleVowels, 372, 8, 375}, {kS2MiddleConsonants, 214, 107, 214},
     {kS2EndVowels, 29, 3, 29}, {kS2EndConsonants, 172, 26, 172}},
    {678, 586,
     {kS3CountAfterConsonant, 586, 7}, {kS3CountAfterVowel, 92, 7},
     {kS3StartConsonants, 567, 36, 567}, {kS3StartVowels, 89, 6, 90},
     {kS3MiddleVowels, 1167, 13, 1168}, {kS3MiddleConsonants, 781, 162, 781},
     {kS3EndVowels, 177, 10, 177}, {kS3EndConsonants, 473, 64, 473}},
    {3400, 3244,
     {kS4CountAfterConsonant, 3244, 7}, {kS4CountAfterVowel, 156, 6},
     {kS4StartConsonants, 3134, 55, 3135}, {kS4StartVowels, 149, 4, 155},
     {kS4MiddleVowels, 6002, 5, 6057}, {kS4MiddleConsonants, 4888, 86, 4891},
     {kS4EndVowels, 1999, 4, 2027}, {kS4EndConsonants, 1264, 37, 1266}},
}};

// Style 5.
constexpr int32_t kSyllableCounts[] = {2, 2, 2, 2, 3, 3, 3, 3, 4, 4};
// SyllableName draws a vowel modulo a literal 5, so a vowel added here is not chosen until that
// number changes too.
constexpr const char* kS5Vowels[] = {"a", "e", "i", "o", "u"};
// Order sets the odds, as ChooseBiased favours the front: with even draws "t" comes up about 9
// times in 100 and "x" under 2.
constexpr const char* kS5Consonants[] = {"t", "s", "r", "n", "p", "b", "c", "d", "f", "g", "h",
                                         "k", "l", "m", "w", "j", "y", "v", "q", "z", "x"};
constexpr SyllableNameStyle kSyllableStyle{kSyllableCounts, {kS5Vowels, 5}, {kS5Consonants, 21}};

// Style 6.
constexpr const char* kS6StartConsonants[] = {"Th", "N", "C", "F", "S", "R", "V", "T", "L", "M",
                                              "B", "Pr", "D", "P", "W", "H", "Wh", "Ch", "Str"};
constexpr const char* kS6StartVowels[] = {"I", "O", "A", "E", "U", "Ea",
                                          "Ou", "Ei", "Io", "Au", "Ai", "Oo"};
constexpr const char* kS6MiddleVowels[] = {"e", "a", "i", "o", "u", "io", "ea", "ia", "ou", "ie",
                                           "ua", "ai", "ue", "oo", "oe", "ee", "ui", "ei", "au"};
constexpr const char* kS6MiddleConsonants[] = {"t", "r", "s", "m", "l", "v", "n",
                                               "c", "bj", "ss", "p", "d", "ct", "nt",
                                               "mm", "nd", "ll", "f", "th"};
constexpr const char* kS6EndVowels[] = {"e", "o", "ue", "oo", "ee", "a", "ou",
                                        "io", "i", "u", "ea", "ii", "ia", "aa"};
constexpr const char* kS6EndConsonants[] = {"n", "s", "r", "t", "d", "f", "ng", "nd", "ct",
                                            "st", "ll", "nt", "rb", "l", "ns", "m", "rs", "nts"};
// These lists are read through ChooseBiased, so the place of an entry does the work of a weight:
// moving it to the front makes it more common.
constexpr BiasedNameStyle kBiasedStyle{{kS6StartConsonants, 19}, {kS6StartVowels, 12},
                                       {kS6MiddleVowels, 19},    {kS6MiddleConsonants, 19},
                                       {kS6EndVowels, 14},       {kS6EndConsonants, 18}};

// Words a player may not use in a name. Matched case-sensitively as written, so only a
// name that starts with one (or holds it with its capital letter) is refused.
constexpr std::array<std::string_view, 30> kFilterWords = {
    "Damn",     "Crap",     "Bloody",    "Bugger",    "Arse",        "Butt",
    "Turd",     "Poop",     "Fart",      "Piss",      "Jerk",        "Loser",
    "Twit",     "Nitwit",   "Dimwit",    "Dork",      "Dunce",       "Numbskull",
    "Blockhead", "Bonehead", "Knucklehead", "Buffoon", "Scum",        "Slob",
    "Bozo",     "Numpty",   "Dingbat",   "Pillock",   "Plonker",     "Sucker",
};

// Per-region count of the city names handed out from the region's historical list.
std::array<int16_t, kRegionCount> gCityNameCounters{};

// Takes a draw modulo the modulus and subtracts the weights in order until the remainder goes
// below zero; that entry is chosen. With weights {72, 62, 46, 26, 19} and modulus 225, a draw of
// 300 leaves 75, then 3, then -59, so index 1. A modulus below the sum of the weights lowers the
// odds of the last entries. Draws should not be negative: a negative remainder picks the first
// entry whatever its weight.
template <typename Weight>
int32_t WalkWeights(std::span<const Weight> entries, int32_t modulus, const NameDraw& draw,
                    int32_t (*weightOf)(const Weight&)) {
    // The modulus must not be 0, so the blank end-consonant table of style 1 must not get here;
    // WeightedName tests for it.
    int32_t remainder = draw() % modulus;
    for (size_t i = 0; i < entries.size(); ++i) {
        remainder -= weightOf(entries[i]);
        if (remainder < 0) {
            return static_cast<int32_t>(i);
        }
    }
    // Reached when the weights do not use up the remainder, which takes a modulus above their sum;
    // the last entry then gets the surplus. An empty list would give -1, no valid index.
    return static_cast<int32_t>(entries.size()) - 1;
}

int32_t ChooseCount(const NameCountTable& table, const NameDraw& draw) {
    return WalkWeights<int32_t>(table.weights, table.modulus, draw,
                                [](const int32_t& w) { return w; });
}

const char* ChooseCluster(const NameClusterTable& table, const NameDraw& draw) {
    return table.entries[static_cast<size_t>(WalkWeights<NameCluster>(
                             table.entries, table.modulus, draw,
                             [](const NameCluster& c) { return c.weight; }))]
        .text;
}

// The smallest of one to three draws modulo n; the count of extra draws is a draw
// modulo 3, taken after the first value or, with countFirst, before it.
int32_t LowBiasedChoice(int32_t n, const NameDraw& draw, bool countFirst) {
    // The place of this draw matters, as it shifts what the others are used for. Draws 4, 10, 7
    // with n = 21 give 7 with countFirst (one extra draw, the smaller of 10 and 7) and 4 without
    // it (first value 4, one extra draw, 7).
    int32_t extra = countFirst ? draw() % 3 : 0;
    int32_t best = draw() % n;
    if (!countFirst) {
        extra = draw() % 3;
    }
    for (int32_t i = 0; i < extra; ++i) {
        best = std::min(best, draw() % n);
    }
    return best;
}

const char* ChooseBiased(const NameList& list, const NameDraw& draw, bool countFirst = false) {
    const auto n = static_cast<int32_t>(list.entries.size());
    return list.entries[static_cast<size_t>(LowBiasedChoice(n, draw, countFirst))];
}

// Alternates vowel and consonant clusters between a start and an end cluster. The flag `consonant`
// tells the kind of the last cluster added, and so which table comes next. With all draws 0, style
// 0 gives "Las": a consonant start "L", three clusters and so one middle vowel "a", then the end
// consonant "s".
std::string WeightedName(const WeightedNameStyle& style, const NameDraw& draw) {
    bool consonant = draw() % style.startModulus < style.startThreshold;
    const int32_t clusters =
        3 + ChooseCount(consonant ? style.countAfterConsonant : style.countAfterVowel, draw);
    std::string name = ChooseCluster(consonant ? style.startConsonants : style.startVowels, draw);
    // The start and end clusters are part of the count, hence the 2; with at least three clusters
    // there is one middle cluster or more.
    for (int32_t i = 0; i < clusters - 2; ++i) {
        name += ChooseCluster(consonant ? style.middleVowels : style.middleConsonants, draw);
        consonant = !consonant;
    }
    // After a consonant the name gets an end vowel, otherwise an end consonant if the style has
    // some; without the test for entries an empty table would be walked.
    if (consonant) {
        name += ChooseCluster(style.endVowels, draw);
    } else if (!style.endConsonants.entries.empty()) {
        name += ChooseCluster(style.endConsonants, draw);
    }
    return name;
}

// Joins two to four syllables in lower case and raises the first letter at the end. For each
// syllable the shape is drawn first, then its letters.
std::string SyllableName(const NameDraw& draw) {
    const SyllableNameStyle& style = kSyllableStyle;
    const auto vowel = [&] {
        return std::string(style.vowels.entries[static_cast<size_t>(draw() % 5)]);
    };
    const auto consonant = [&] { return std::string(ChooseBiased(style.consonants, draw, true)); };
    // Four of the ten entries are 2, four are 3 and two are 4, so two or three syllables are each
    // twice as likely as four.
    const int32_t syllables = style.syllableCounts[static_cast<size_t>(draw() % 10)];
    std::string name;
    for (int32_t s = 0; s < syllables; ++s) {
        // Of seven outcomes one is a lone vowel, two are consonant and vowel, two vowel and
        // consonant, and two (5 and 6) consonant, vowel, consonant.
        switch (draw() % 7) {
        case 0:
            name += vowel();
            break;
        case 1:
        case 2: {
            // The vowel is drawn first though it comes second in the name. C++ does not fix the
            // order in which the operands of + are worked out, so the named value is what settles
            // the order of the draws.
            const std::string v = vowel();
            name += consonant() + v;
            break;
        }
        case 3:
        case 4: {
            const std::string c = consonant();
            name += vowel() + c;
            break;
        }
        default: {
            const std::string last = consonant();
            const std::string v = vowel();
            name += consonant() + v + last;
            break;
        }
        }
    }
    // There is a first character, as at least two syllables of one letter or more were added. The
    // cast matters because toupper is undefined for negative values other than EOF.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Alternates like WeightedName, but k, from 0 to 4, sets the length: k + 1 middle clusters, so
// three to seven clusters in all.
std::string BiasedName(const NameDraw& draw) {
    const BiasedNameStyle& style = kBiasedStyle;
    const int32_t roll = draw() % 100;
    // The steps give k = 0 for 37 rolls of 100, 1 for 27, 2 for 14, 3 for 16 and 4 for 6; a roll
    // of 70 gives k = 2 and so five clusters.
    const int32_t k = roll < 37 ? 0 : roll < 64 ? 1 : roll < 78 ? 2 : roll < 94 ? 3 : 4;
    const int32_t start = draw();
    // With even draws an odd k starts with a consonant nine times in ten, an even k half the time.
    // The kind changes k + 1 times, so an odd k ends in the other kind than it started with (k =
    // 1: consonant, vowel, consonant, vowel), while an even k ends in the same kind.
    bool consonant = (k % 2 == 1) ? start % 10 != 0 : start % 2 == 1;
    std::string name = ChooseBiased(consonant ? style.startConsonants : style.startVowels, draw);
    for (int32_t i = 0; i < k + 1; ++i) {
        name += ChooseBiased(consonant ? style.middleVowels : style.middleConsonants, draw);
        consonant = !consonant;
    }
    name += ChooseBiased(consonant ? style.endVowels : style.endConsonants, draw);
    return name;
}

} // namespace

int32_t NameRandom() {
    TSeedRandom generator(gNameRandomSeed);
    const int32_t value = generator.Next();
    gNameRandomSeed = generator.State();
    return value;
}

// Styles repeat every seven: 0 to 4 use the weighted tables, 5 the syllables, 6 the biased lists,
// and 7 is 0 again. The name can hold a refused word, since the check is made in RandomName and
// not here.
std::string GenerateName(int style, const NameDraw& draw) {
    const int kind = style % 7;
    // The C++ remainder keeps the sign, so style -1 gives -1, which fits no table.
    if (kind < 0) {
        KV_FAILURE(1, 1);
    }
    switch (kind) {
    case 5: return SyllableName(draw);
    case 6: return BiasedName(draw);
    default: return WeightedName(kWeightedStyles[static_cast<size_t>(kind)], draw);
    }
}

std::string RandomName(int16_t style) {
    const NameDraw draw = NameRandom;
    std::string name;
    // Each try goes on from the seed the last one left, so a refused name is followed by further
    // draws.
    do {
        name = GenerateName(style, draw);
    } while (IsForbiddenName(name));
    return name;
}

// The word is looked for anywhere in the name, so "Slobodan" is refused for its first four
// letters, while "Oslob" passes because its 's' is small. An empty name passes.
bool IsForbiddenName(std::string_view name) {
    return std::any_of(kFilterWords.begin(), kFilterWords.end(),
                       [&](std::string_view word) { return name.find(word) != name.npos; });
}

// Ids 0 to 6 have a style each; from 7 on, four ids in a row share one. Id 22 gives 15 / 4 + 7 =
// 10, which GenerateName takes as style 3.
int16_t CountryNameStyle(int16_t countryId) {
    return countryId < 7 ? countryId : static_cast<int16_t>((countryId - 7) / 4 + 7);
}

std::string RandomNameForCountry(int16_t countryId) {
    return RandomName(CountryNameStyle(countryId));
}

std::string MakeCountryName(int16_t countryId, bool historicalNames) {
    return historicalNames ? GetGameString(kCountryNameList, countryId)
                           : RandomNameForCountry(countryId);
}

std::string MakeCityName(int16_t region, bool historicalNames) {
    // Region -1 is a request to start over: it sets the counters to 0 and returns an empty name.
    // Other regions out of range also give an empty name but change nothing.
    if (region == -1) {
        gCityNameCounters.fill(0);
        return {};
    }
    if (region < 0 || region >= kRegionCount) {
        return {};
    }
    // A made-up name leaves the counter alone and uses the region as a country id for the style,
    // so regions 7 to 10 would share style 7.
    if (!historicalNames) {
        return RandomNameForCountry(region);
    }
    int16_t& counter = gCityNameCounters[static_cast<size_t>(region)];
    // Counted up before use, so the first city of a region gets entry 1; entry 0 is the one
    // CapitalProvinceName hands out. The counter runs on until a call with region -1.
    ++counter;
    return GetGameString(static_cast<int16_t>(kFirstCityNameList + region), counter);
}

// A country that still has its name from the list gets entry 0 of its city list; with another
// name, that name is put into a text template. The test compares the text, so a name that happens
// to equal the list entry counts as unchanged.
std::string CapitalProvinceName(int16_t power, const std::string& countryName) {
    if (countryName == GetGameString(kCountryNameList, power)) {
        return GetGameString(static_cast<int16_t>(kFirstCityNameList + power), 0);
    }
    return ExpandTextTemplate(GetGameString(kRenamedCapitalList, kRenamedCapitalEntry), {countryName});
}

// Takes 0 to 4 and does not wrap as GenerateName does; at() throws std::out_of_range for other
// values, negative ones too, since the cast makes them very large.
const WeightedNameStyle& GetWeightedNameStyle(int style) {
    return kWeightedStyles.at(static_cast<size_t>(style));
}

const SyllableNameStyle& GetSyllableNameStyle() { return kSyllableStyle; }

const BiasedNameStyle& GetBiasedNameStyle() { return kBiasedStyle; }

std::span<const std::string_view> GetNameFilterWords() { return kFilterWords; }
