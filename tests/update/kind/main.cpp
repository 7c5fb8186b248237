// build/update_kind: runs update_installieren in a process of its own, for the tests.
//     update_kind DOWNLOAD_BASIS TEST_CA WIEDER_VERBINDEN(0|1) MANIFEST_TEXT SIG
// Ends with 0 only through the hand-over; otherwise prints the messages it got, one a line,
// and ends with 3.
#include "update/update_jobkoerper.hpp"

#include <cstdio>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
    if (argc != 6) return 2;
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // lines end in LF alone, as on Linux
#endif
    Einstellungen e;
    e.download_basis = argv[1];
    e.test_ca = argv[2];
    auto manifest = manifest_lesen(argv[4]);
    if (!manifest) return 2;
    auto [sender, empfaenger] = kanal();
    update_installieren(sender, UpdateAngebot{*manifest, argv[4], argv[5]},
                        std::string(argv[3]) == "1", e);
    while (auto n = empfaenger.empfangen()) {
        if (auto* f = std::get_if<Nachricht::Fehler>(&n->inhalt)) {
            std::printf("Fehler: %s\n", f->text.c_str());
        } else if (auto* s = std::get_if<Nachricht::UpdateStatus>(&n->inhalt)) {
            std::printf("UpdateStatus: %s\n", s->text ? s->text->c_str() : "-");
        } else {
            std::printf("andere\n");
        }
    }
    return 3;
}
