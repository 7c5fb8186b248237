/*
 * Lets tests steer the service without a real tunnel. A test sets the public fields, the service
 * calls the overridden methods, and the test then compares protokoll, whose order shows which
 * steps ran and in what sequence.
 */
#pragma once
// A scripted tunnel control: answers as the test sets it and logs what the service asked.

#include "dienst/dienstlage.hpp"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

class Skript final : public Tunnelsteuerung {
  public:
    // Bring-up results in order; when none is left, success.
    std::deque<std::optional<std::string>> aufbau_fehler;
    bool aufbau_wirft = false;
    std::optional<TunnelMesswerte> messwerte = TunnelMesswerte{5, 100, 200};
    bool laeuft = true;
    std::function<std::optional<Messung>(const std::string&)> messfunktion;

    std::vector<std::string> protokoll; // aufbauen <endpoint>, abbauen, status, laeuft
    // Measurements are counted here and leave no entry in protokoll; the counter is atomic, while
    // the log is a plain vector.
    std::atomic<int> messungen{0};

    Ergebnis<void> aufbauen(const TunnelConfig& c) override {
        protokoll.push_back("aufbauen " + c.endpoint);
        // Thrown after logging but before the queue is read, so the attempt is visible and no
        // prepared result is used up.
        if (aufbau_wirft) throw std::runtime_error("kaputt");
        if (aufbau_fehler.empty()) return {};
        auto f = aufbau_fehler.front();
        aufbau_fehler.pop_front();
        // A queued nullopt is a success at that position: {"x", nullopt} fails once, then
        // succeeds.
        if (!f) return {};
        return fehler(*f);
    }
    void abbauen() override { protokoll.push_back("abbauen"); }
    std::optional<TunnelMesswerte> status() override {
        protokoll.push_back("status");
        return messwerte;
    }
    bool dienst_laeuft() override {
        protokoll.push_back("laeuft");
        return laeuft;
    }
    std::optional<Messung> messen(std::string ziel) override {
        ++messungen;
        return messfunktion ? messfunktion(ziel) : std::nullopt;
    }
};

inline TunnelConfig config_mit(const std::string& endpoint) {
    TunnelConfig c;
    c.endpoint = endpoint;
    c.adresse4 = "10.0.0.2";
    return c;
}
