#include "gui/bildtakt.hpp"

bool Bildtakt::bild_faellig(Zeichenplan::Uhr::time_point jetzt) {
    durch_eingabe_ = eingabe_;
    eingabe_ = false;
    bool angefordert = plan_->faellig_nehmen(jetzt);
    return durch_eingabe_ || angefordert;
}

void Bildtakt::gezeichnet() {
    // What the toolkit saw of an input only in its frame's follow-up must be drawn as well.
    if (durch_eingabe_) plan_->neu_zeichnen();
    durch_eingabe_ = false;
}
