/*
 * Keeps a pace in the settings as a word; reading compares with the same two constants that
 * writing uses, case included.
 */
#include "platform/qt/pace.h"

#include <QSettings>

namespace {

const QString kFullSpeed = QStringLiteral("FullSpeed");
const QString kDisplayRate = QStringLiteral("DisplayRate");

}  // namespace

Pace ReadPace(const QSettings& settings, const QString& key, Pace fallback) {
    const QString stored = settings.value(key).toString();
    if (stored == kFullSpeed)
        return Pace::FullSpeed;
    if (stored == kDisplayRate)
        return Pace::DisplayRate;
    // A missing key ends here too: its invalid QVariant reads as an empty string, which matches
    // neither word.
    return fallback;
}

void WritePace(QSettings& settings, const QString& key, Pace pace) {
    settings.setValue(key, pace == Pace::FullSpeed ? kFullSpeed : kDisplayRate);
}
