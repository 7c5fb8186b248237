#pragma once
// Points the current user's local application data folder (FOLDERID_LocalAppData) elsewhere
// while it lives, through the per-user shell folder setting of the registry; the old value
// comes back at the end. The folder must exist: Windows names no missing known folder.

#include <optional>
#include <string>

class LokaleDatenUmleitung {
  public:
    explicit LokaleDatenUmleitung(const std::string& ziel);
    ~LokaleDatenUmleitung();
    LokaleDatenUmleitung(const LokaleDatenUmleitung&) = delete;
    LokaleDatenUmleitung& operator=(const LokaleDatenUmleitung&) = delete;

  private:
    std::optional<std::wstring> vorher_;
};
