// Prints where the program started from PROGRAM_FOLDER finds its manual, as F1 looks for it:
//   tessarine_manual_probe /usr/bin/
// Exit status 0 with the path when found, 1 with the places looked at otherwise.

#include "app/manual_location.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    const tess::ManualSearch search = tess::findManual(folder);
    if (search.found) {
        std::printf("%s\n", search.found->c_str());
        return 0;
    }
    for (const std::string& place : search.tried) {
        std::fprintf(stderr, "not found: %s\n", place.c_str());
    }
    return 1;
}
