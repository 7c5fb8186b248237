#pragma once
// A busy indicator: an arc turning in the text colour, one text line high. The toolkit has
// none of its own. The caller keeps it moving by asking for frames while it is shown.

void spinner_zeichnen();
