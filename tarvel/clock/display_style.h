#pragma once

#include <iterator>
#include <span>
#include <string>
#include <string_view>

// How Draw shows the hands over the trace. The constants are for code that names a style on
// purpose (the initial style, each style's drawing, the tests); every style is a row of
// kDisplayStyles. Any other value draws the trace alone.
constexpr int DISPLAY_HANDS = 1008;  // coloured segments, copy mode
constexpr int DISPLAY_PIES = 1009;   // XOR wedges swept since clock time 0
constexpr int DISPLAY_DISKS = 1010;  // XOR disks with the chain on top (the initial style)

// One display style as every part of the program knows it: the View dialog, tarvel-batch's
// --style and the page all read this one record.
struct DisplayStyleEntry {
    int id;            // the clock's displayStyle, the state's "displayStyle"
    const char* name;  // the View dialog's radio button and the page's choice
    const char* key;   // one lower-case word: tarvel-batch's --style KEY, the page's style=KEY
};

// Every style in the View dialog's order.
inline constexpr DisplayStyleEntry kDisplayStyles[] = {
    {DISPLAY_HANDS, "Hands", "hands"},
    {DISPLAY_PIES, "Pies", "pies"},
    {DISPLAY_DISKS, "Disks", "disks"},
};

inline std::span<const DisplayStyleEntry> DisplayStyles() {
    return kDisplayStyles;
}

// The style of that id, or null.
inline const DisplayStyleEntry* FindDisplayStyle(int id) {
    for (const DisplayStyleEntry& style : kDisplayStyles) {
        if (style.id == id)
            return &style;
    }
    return nullptr;
}

// The keys in order, joined by `between` and the last two by `last`: "hands, pies or disks".
inline std::string DisplayStyleKeysText(std::string_view between, std::string_view last) {
    std::string text;
    for (const DisplayStyleEntry& style : kDisplayStyles) {
        if (&style != &kDisplayStyles[0])
            text += &style == &std::end(kDisplayStyles)[-1] ? last : between;
        text += style.key;
    }
    return text;
}
