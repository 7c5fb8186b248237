// Host tool of the build: writes a file's bytes as a C++ array. CMake's own hex conversion takes
// minutes for the fonts; this takes milliseconds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: einbetten EINGABE AUSGABE SYMBOL\n");
        return 2;
    }
    std::ifstream ein(argv[1], std::ios::binary);
    if (!ein) {
        std::fprintf(stderr, "einbetten: %s nicht lesbar\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(ein)), {});
    std::string aus = "#include <cstddef>\nalignas(16) extern const unsigned char ";
    aus += argv[3];
    aus += "[] = {\n";
    char zahl[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(zahl, sizeof zahl, "%u,", bytes[i]);
        aus += zahl;
        if (i % 24 == 23) aus += '\n';
    }
    // A trailing zero keeps the array non-empty and lets text files be read as C strings.
    aus += "0};\nextern const std::size_t ";
    aus += argv[3];
    aus += "_groesse = " + std::to_string(bytes.size()) + ";\n";
    std::ofstream datei(argv[2], std::ios::binary | std::ios::trunc);
    datei << aus;
    return datei ? 0 : 1;
}
