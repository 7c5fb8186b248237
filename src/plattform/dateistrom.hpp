#pragma once
// A file read or written piece by piece, for files too large to hold in memory.

#include "besitz.hpp"
#include "grundlagen/ergebnis.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plattform {

void dateihandle_schliessen(std::intptr_t h);
using Dateihandle = Besitz<std::intptr_t, dateihandle_schliessen, std::intptr_t{-1}>;

class Dateistrom {
  public:
    // Creates the file for writing, truncating an existing one. Error: the system's text.
    static Ergebnis<Dateistrom> erstellen(const std::string& pfad);
    // Opens an existing file for reading. Error: the system's text.
    static Ergebnis<Dateistrom> oeffnen(const std::string& pfad);

    // Bytes taken by one write (0 when the file took none); an interrupted write is repeated.
    Ergebnis<std::size_t> schreiben(std::span<const std::uint8_t> bytes);
    // Bytes got by one read, 0 at the end; an interrupted read is repeated.
    Ergebnis<std::size_t> lesen(std::span<std::uint8_t> puffer);
    // Closes the file, reporting a failure of the last writes.
    Ergebnis<void> schliessen();

  private:
    explicit Dateistrom(Dateihandle h) : h_(std::move(h)) {}
    Dateihandle h_;
};

} // namespace plattform
