#pragma once
// A file written piece by piece, for files too large to hold in memory: the update's download.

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

    // Bytes taken by one write (0 when the file took none); an interrupted write is repeated.
    Ergebnis<std::size_t> schreiben(std::span<const std::uint8_t> bytes);
    // Closes the file, reporting a failure of the last writes.
    Ergebnis<void> schliessen();

  private:
    explicit Dateistrom(Dateihandle h) : h_(std::move(h)) {}
    Dateihandle h_;
};

} // namespace plattform
