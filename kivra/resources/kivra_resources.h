#pragma once

// Makes the program's bitmap resources (the seven sprite pictures "EARTH", "SPRING", "GNARLY",
// "BUM", "SUN", "FACE", "UFO") known to FindResource. Call once at start; again does nothing.
void RegisterKivraResources();
