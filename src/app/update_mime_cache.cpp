// hoshizora-mime-cache FOLDER: brings the MIME cache of an applications folder up to date, for
// make install and make uninstall.
#include "shell/xdg/mime_cache.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hoshizora-mime-cache APPLICATIONS-FOLDER\n");
        return 2;
    }
    if (!shell::updateMimeCache(argv[1])) {
        std::fprintf(stderr, "hoshizora-mime-cache: cannot update the MIME cache of %s\n", argv[1]);
        return 1;
    }
    return 0;
}
