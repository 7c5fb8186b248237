#pragma once
// The messages by which jobs report to the window, and their channel: unbounded, first in
// first out, many sending ends, one receiving end. Sending never blocks; receiving never waits.

#include "datensaetze/daten.hpp"
#include "datensaetze/manifest.hpp"
#include "datensaetze/server.hpp"
#include "datensaetze/status.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

struct Nachricht {
    struct Angemeldet {
        std::string refresh_token;
        std::optional<std::string> name;
    };
    struct Daten {
        ::Daten daten;
    };
    struct Geraete {
        std::vector<GeraetInfo> geraete; // in the management service's order
    };
    struct UpdateVerfuegbar {
        std::optional<UpdateAngebot> angebot;
    };
    struct UpdateStatus {
        std::optional<std::string> text;
    };
    // Per server id: the service's measurement, or none when the server gave no result.
    struct Latenzen {
        std::map<std::string, std::optional<Messung>> werte;
    };
    struct Fehler {
        std::string text;
    };
    struct Abgemeldet {};
    struct Fertig {};

    using Inhalt = std::variant<Angemeldet, Daten, Geraete, UpdateVerfuegbar, UpdateStatus,
                                Latenzen, Fehler, Abgemeldet, Fertig>;
    Inhalt inhalt;

    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Nachricht> && std::is_constructible_v<Inhalt, T>)
        Nachricht(T variante)
        : inhalt(std::move(variante)) {}
};

namespace kanal_detail {
struct Kanal;
}

// A sending end; copying it is the cheap clone each job gets.
class Sender {
  public:
    Sender(const Sender& o);
    Sender& operator=(const Sender& o);
    Sender(Sender&& o) noexcept;
    Sender& operator=(Sender&& o) noexcept;
    ~Sender();

    // False only when the receiving end is gone; the message is then dropped.
    bool senden(Nachricht nachricht) const;

  private:
    friend std::pair<Sender, class Empfaenger> kanal();
    explicit Sender(std::shared_ptr<kanal_detail::Kanal> k);
    std::shared_ptr<kanal_detail::Kanal> k_;
};

// The receiving end, held by the window alone.
class Empfaenger {
  public:
    Empfaenger(Empfaenger&&) noexcept = default;
    Empfaenger& operator=(Empfaenger&&) noexcept;
    Empfaenger(const Empfaenger&) = delete;
    Empfaenger& operator=(const Empfaenger&) = delete;
    ~Empfaenger();

    // The oldest waiting message; none when nothing waits (also when every sender is gone).
    std::optional<Nachricht> empfangen();

  private:
    friend std::pair<Sender, Empfaenger> kanal();
    explicit Empfaenger(std::shared_ptr<kanal_detail::Kanal> k) : k_(std::move(k)) {}
    void schliessen();
    std::shared_ptr<kanal_detail::Kanal> k_;
};

std::pair<Sender, Empfaenger> kanal();
