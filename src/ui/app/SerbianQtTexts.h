#pragma once
// Qt's own texts (dialog buttons, the context menus of text fields, the file dialog that Qt draws
// itself) in Serbian Latin, whatever the system's language. Qt ships no Serbian translation of
// these, so the texts are given here and installed as a translator. The program's own texts
// never go through tr(), so only Qt's pass through this.
#include <QLocale>
#include <QTranslator>

class QCalendarWidget;
class QCoreApplication;

class SerbianQtTexts : public QTranslator {
    Q_OBJECT
public:
    explicit SerbianQtTexts(QObject* parent = nullptr);

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;

    // Installs the texts on the application (once; the application owns them).
    static void Install(QCoreApplication& app);
};

// The locale of names shown to the user (months, days): Serbian in Latin script, even where the
// system's Serbian is Cyrillic. Numbers keep the system's regional settings.
QLocale SerbianLatin();
// A calendar that names months and days in Serbian Latin.
void UseSerbianLatinNames(QCalendarWidget* calendar);
