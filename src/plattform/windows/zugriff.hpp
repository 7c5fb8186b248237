#pragma once
// Access lists of the files that hold secrets: protected (nothing inherited), granted to the
// service's account and the Administrators group, or to the current user alone.

#include "besitz.hpp"
#include "grundlagen/ergebnis.hpp"

#include <string>
#include <windows.h>

namespace plattform::win {

class Sicherheit {
  public:
    explicit Sicherheit(PSECURITY_DESCRIPTOR sd) : sd_(sd) {}
    PSECURITY_DESCRIPTOR deskriptor() const { return sd_.get(); }
    PACL dacl() const;
    // Points into this object: valid while it lives and is not moved.
    SECURITY_ATTRIBUTES* attribute();

  private:
    Lokal<void> sd_; // PSECURITY_DESCRIPTOR is void*
    SECURITY_ATTRIBUTES sa_{};
};

// LocalSystem and Administrators; a folder's entries are inherited by what it holds.
Ergebnis<Sicherheit> sicherheit_dienst(bool ordner);
// The user of the calling process alone.
Ergebnis<Sicherheit> sicherheit_nur_benutzer();

// Replaces the list of an existing file or folder by the protected service list.
Ergebnis<void> sicherheit_setzen(const std::wstring& pfad, bool ordner);

} // namespace plattform::win
