// Entry point of the program.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("Kalvenor: a turn-based grand-strategy game of the nineteenth century.\n"
                "This build holds the foundation only; the game itself cannot be played yet.\n");
    return 0;
}
