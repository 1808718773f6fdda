#pragma once

#include <QString>

// The organisation and application the clock program's settings live under (QSettings; on
// Linux ~/.config/Tarvel/Tarvel Clock.conf). The parameter files stay the only place for a
// clock's own values; the settings hold how the program runs and shows it.
inline const QString kTarvelSettingsOrganization = QStringLiteral("Tarvel");
inline const QString kTarvelSettingsApplication = QStringLiteral("Tarvel Clock");
