// The archive under a file stream: strings and objects read from a file. Each byte of the
// input's first part picks the next read (a string under one of three limits, or an
// object of any class the program registers, read by its own ReadFrom); the file is the
// rest of the input.

#include <cstdint>
#include <string>

#include "framework/Archive.h"
#include "framework/Failure.h"
#include "port/plat/File.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    kvfuzz::InputReader input(data, size);
    const std::string_view reads = input.Part('\n');
    const std::string path = kvfuzz::WriteScratchFile("archive", input.Rest());
    plat::File file;
    if (!file.open(path, plat::File::Mode::Read)) return 0;
    TArchive archive(file, TArchive::kLoad);
    try {
        for (const char pick : reads) {
            switch (static_cast<unsigned char>(pick) % 4) {
            case 0: archive.ReadString(0); break;
            case 1: archive.ReadString(300); break;
            case 2: archive.ReadString(70000); break;
            default: FreeObject(archive.ReadObject()); break;
            }
        }
    } catch (const TFailure&) {
    }
    kvfuzz::FinishInput();
    return 0;
}
