#pragma once

#include <string>
#include <string_view>

#include "common/number_text.h"
#include "common/piece_writer.h"

// A plot's text, handed to the file in pieces as it is made.
class PlotText {
  public:
    explicit PlotText(File& file) : out_(file) {}

    PlotText& operator<<(std::string_view text) {
        out_.Append(text.data(), text.size());
        return *this;
    }
    PlotText& operator<<(long n) { return *this << std::string_view(std::to_string(n)); }
    // Millimetres to the thousandth, as G-code takes them.
    PlotText& Millimetres(double v) { return *this << std::string_view(FormatFixed(v, 3)); }
    PlotText& Number(double v) { return *this << FormatNumber(v, 10).view(); }

    bool Finish() { return out_.Finish(); }

  private:
    PieceWriter out_;
};
