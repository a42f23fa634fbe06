// The text viewer: shows a text file, or one labelled section of it (see section.h), in the
// console's current text window and scrolls it with the cursor keys until Esc. The caller
// opens the framed window and writes its titles first; the viewer draws only inside the text
// window. A missing file or label is reported in a message box. The whole text is held, so
// a long results file reads to its end.
#pragma once

namespace vlwm {

// The key hint written in the bottom border of viewer windows: " Esc, ↓↑, PgUp, PgDn, Home, End ".
inline constexpr char kViewerKeyHints[] = " Esc, \x19\x18, PgUp, PgDn, Home, End ";

// Up and Down scroll by one row, PgUp and PgDn by a page, Home and End go to the first and the
// last page; they act only when the text is longer than the window. Keys are taken by scan
// code through the monitor, so the keypad works with NumLock on as well.
void TextShow(const char* file, const char* label);

}  // namespace vlwm
