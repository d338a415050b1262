// The settings file: read as the program reads settings.ini at start-up, asked for the
// keys the program reads, then changed once, which writes it back.

#include <cstdint>
#include <string>

#include "port/plat/Settings.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kvfuzz::WriteScratchFile("settings.ini", {data, size});
    plat::Settings settings(path);
    settings.getInt("Setup", "AutoRes", 0);
    settings.getString("Setup", "Language", "ENGLISH");
    settings.getInt("setup", "autores", 1);
    settings.getString("Window", "Scale", "");
    settings.setInt("Setup", "AutoRes", 1);
    settings.getInt("Setup", "AutoRes", 0);
    return 0;
}
