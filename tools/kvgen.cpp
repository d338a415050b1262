// kvgen: the asset generator. Draws the pictures (registered art, else a placeholder), the cursors and the sound
// effects that assets/ lists, compiles the data tables written as text, and writes a pack
// manifest beside them for kvpack.
//   kvgen pictures <palette.tsv> <pictures.tsv> <hand-made folder> <out folder>
//   kvgen cursors  <palette.tsv> <cursors.tsv> <out folder>
//   kvgen sounds   <sounds.tsv> <out folder>
//   kvgen tables   <data folder> <out folder> [<templates folder>]

#include "Gen.h"

#include <cstdio>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 5 && args[0] == "pictures") kvtools::GeneratePictures(args[1], args[2], args[3], args[4]);
        else if (args.size() == 4 && args[0] == "cursors") kvtools::GenerateCursors(args[1], args[2], args[3]);
        else if (args.size() == 3 && args[0] == "sounds") kvtools::GenerateSounds(args[1], args[2]);
        else if (args.size() == 3 && args[0] == "tables") kvtools::GenerateTables(args[1], args[2], "");
        else if (args.size() == 4 && args[0] == "tables") kvtools::GenerateTables(args[1], args[2], args[3]);
        else {
            std::fprintf(stderr, "usage: kvgen pictures <palette.tsv> <pictures.tsv> <hand-made folder> <out folder>\n"
                                 "       kvgen cursors <palette.tsv> <cursors.tsv> <out folder>\n"
                                 "       kvgen sounds <sounds.tsv> <out folder>\n"
                                 "       kvgen tables <data folder> <out folder> [<templates folder>]\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
