#pragma once

#include <QString>

class QSettings;

// How often a program's idle work runs. Full speed: on every pass of the event loop that finds
// nothing else to do, as fast as the machine allows. Display rate: once per display frame.
enum class Pace { FullSpeed, DisplayRate };

// The pace stored under key, or fallback when none (or a value of another kind) is stored.
Pace ReadPace(const QSettings& settings, const QString& key, Pace fallback);
void WritePace(QSettings& settings, const QString& key, Pace pace);
