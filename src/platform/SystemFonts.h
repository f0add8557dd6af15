#pragma once
// Where the system keeps its fonts, for drawing without a desktop.
#include <QString>

// The system's font folder on Windows (…\Windows\Fonts); empty elsewhere, where Qt finds the
// fonts through fontconfig.
QString SystemFontFolder();

// Points Qt's offscreen platform, which reads fonts from one folder only (on Windows its own,
// where there are none), at the system's font folder, unless QT_QPA_FONTDIR says otherwise. Call
// before the GUI application object is made.
void UseSystemFontsOffscreen();
