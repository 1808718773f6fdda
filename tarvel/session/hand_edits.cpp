#include "tarvel/session/hand_edits.h"

#include <algorithm>
#include <cstdint>

#include "tarvel/clock/clock_constants.h"
#include "tarvel/session/clock_change.h"
#include "tarvel/session/field_text.h"
#include "tarvel/session/parameter_fields.h"
#include "tarvel/session/tarvel_session.h"

namespace {

// As the Parameters dialog shows and reads the phase.
constexpr double kInversePi = 0.31830989161357204;

bool IsActive(const TarvelClock& clock, int hand) {
    return hand >= 0 && hand < clock.handCount;
}

std::string OfHand(const char* what, int hand) {
    return std::string(what) + " of Hand " + std::to_string(hand);
}

const char kHexDigits[] = "0123456789ABCDEF";

// The colour's channels (red in bits 0-7) as "#RRGGBB".
std::string ColorText(Color color) {
    std::string text = "#";
    for (const int shift : {0, 8, 16}) {
        const unsigned channel = (color >> shift) & 0xFFu;
        text += kHexDigits[channel >> 4];
        text += kHexDigits[channel & 0xFu];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view text, Color& color) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.starts_with('#'))
        text.remove_prefix(1);
    if (text.size() != 6)
        return false;
    Color value = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const int high = HexDigit(text[2 * channel]);
        const int low = HexDigit(text[2 * channel + 1]);
        if (high < 0 || low < 0)
            return false;
        value |= static_cast<Color>(high * 16 + low) << (8 * channel);
    }
    color = value;
    return true;
}

}  // namespace

const char* HandColumnTitle(HandColumn column) {
    switch (column) {
        case HandColumn::kLength:
            return "Length";
        case HandColumn::kRate:
            return "Rate";
        case HandColumn::kPhase:
            return "Phase (\xC3\x97 \xCF\x80)";  // "Phase (x pi)"
        case HandColumn::kColor:
            return "Color";
    }
    return "";
}

std::string HandCellText(const TarvelClock& clock, int hand, HandColumn column) {
    if (!IsActive(clock, hand))
        return std::string();
    const Hand& h = clock.hands[hand];
    switch (column) {
        case HandColumn::kLength:
            return FixedText3(h.length);
        case HandColumn::kRate:
            return FixedText3(h.rate);
        case HandColumn::kPhase:
            return FixedText3(h.phase * kInversePi);
        case HandColumn::kColor:
            return ColorText(h.color);
    }
    return std::string();
}

bool ApplyHandCell(TarvelSession& session, int hand, HandColumn column, std::string_view typed) {
    TarvelClock& clock = session.clock;
    if (!IsActive(clock, hand))
        return false;
    const std::string_view text = typed.substr(0, kMaxFieldText);
    switch (column) {
        case HandColumn::kLength: {
            const ClockChange change(session, OfHand("Length", hand));
            clock.SetLength(hand, TextToReal(text));
            clock.Reset();
            return true;
        }
        case HandColumn::kRate: {
            const ClockChange change(session, OfHand("Rate", hand));
            return clock.ChangeAsOne([&] {
                clock.SetRate(hand, TextToReal(text));
                clock.Reset();
            });
        }
        case HandColumn::kPhase: {
            const ClockChange change(session, OfHand("Phase", hand));
            clock.SetPhase(hand, TextToReal(text) * kClockPi);
            clock.Reset();
            return true;
        }
        case HandColumn::kColor: {
            Color color = 0;
            if (!ParseColor(text, color))
                return false;
            const ClockChange change(session, OfHand("Color", hand));
            clock.hands[hand].color = color;
            return true;
        }
    }
    return false;
}

bool AddHand(TarvelSession& session) {
    const ClockChange change(session, "Add Hand");
    if (!session.clock.AddHands(1))
        return false;
    session.clock.FitView(session.view);
    return true;
}

bool RemoveHand(TarvelSession& session, int hand) {
    TarvelClock& clock = session.clock;
    if (!IsActive(clock, hand) || clock.handCount <= 1)
        return false;
    const ClockChange change(session, "Remove Hand " + std::to_string(hand));
    const bool removed = clock.ChangeAsOne([&] {
        std::rotate(clock.hands.begin() + hand, clock.hands.begin() + hand + 1,
                    clock.hands.begin() + clock.handCount);
        clock.SetHandCount(clock.handCount - 1);
    });
    if (removed)
        clock.FitView(session.view);
    return removed;
}

bool MoveHand(TarvelSession& session, int hand, int delta) {
    TarvelClock& clock = session.clock;
    const int other = hand + delta;
    if ((delta != -1 && delta != 1) || !IsActive(clock, hand) || !IsActive(clock, other))
        return false;
    const ClockChange change(session,
                             "Move Hand " + std::to_string(hand) + (delta < 0 ? " Up" : " Down"));
    std::swap(clock.hands[hand], clock.hands[other]);
    if (clock.selectedHand == hand)
        clock.selectedHand = other;
    else if (clock.selectedHand == other)
        clock.selectedHand = hand;
    clock.Reset();
    return true;
}
