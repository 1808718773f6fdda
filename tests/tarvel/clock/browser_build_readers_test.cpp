// The browser build's own Fourier transform and XML reader, against FFTW and expat, which the
// desktop and batch programs use in their place: the same results for the same input.
#include <expat.h>
#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "tarvel/clock/fourier_transform.h"
#include "tarvel/clock/xml_elements.h"

namespace {

std::vector<std::complex<double>> Fftw(const std::vector<std::complex<double>>& z, int sign) {
    std::vector<std::complex<double>> in = z;
    std::vector<std::complex<double>> out(z.size());
    const fftw_plan plan = fftw_plan_dft_1d(
        static_cast<int>(z.size()), reinterpret_cast<fftw_complex*>(in.data()),
        reinterpret_cast<fftw_complex*>(out.data()), sign, FFTW_ESTIMATE | FFTW_UNALIGNED);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

// Powers of two, primes, and the sizes drawings come in.
TEST(BrowserBuildFourierTest, AgreesWithFftwToRounding) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-700.0, 700.0);
    for (const int m : {1, 2, 3, 5, 7, 16, 100, 997, 1000, 1024, 1031, 4096, 65537}) {
        SCOPED_TRACE(m);
        std::vector<std::complex<double>> z(static_cast<std::size_t>(m));
        for (auto& v : z)
            v = {coordinate(random), coordinate(random)};
        for (const bool forward : {true, false}) {
            const std::vector<std::complex<double>> ours =
                forward ? ForwardTransform(z) : BackwardTransform(z);
            const std::vector<std::complex<double>> theirs =
                Fftw(z, forward ? FFTW_FORWARD : FFTW_BACKWARD);
            ASSERT_EQ(ours.size(), theirs.size());
            double largest = 0.0;
            double apart = 0.0;
            for (std::size_t j = 0; j < ours.size(); ++j) {
                largest = std::max(largest, std::abs(theirs[j]));
                apart = std::max(apart, std::abs(ours[j] - theirs[j]));
            }
            EXPECT_LE(apart, largest * 1e-13) << (forward ? "forward" : "backward");
        }
    }
    EXPECT_TRUE(ForwardTransform({}).empty());
    EXPECT_TRUE(BackwardTransform({}).empty());
}

// Each reader's events as one text: "<name a=v ...>" for a start, "/" for an end, then how the
// reading ended.
class Recorder final : public XmlElementHandler {
  public:
    bool Start(const char* name, const char** attributes) override {
        events += '<';
        events += name;
        for (const char** a = attributes; *a; a += 2)
            events += std::string(" ") + a[0] + "=" + a[1];
        events += '>';
        return ++count != stopAt;
    }
    bool End() override {
        events += '/';
        return ++count != stopAt;
    }
    std::string events;
    int count = 0;
    int stopAt = -1;
};

void ExpatStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* parser = static_cast<XML_Parser>(data);
    auto* recorder = static_cast<Recorder*>(XML_GetUserData(parser));
    if (!recorder->Start(name, attributes))
        XML_StopParser(parser, XML_FALSE);
}

void ExpatEnd(void* data, const XML_Char*) {
    auto* parser = static_cast<XML_Parser>(data);
    auto* recorder = static_cast<Recorder*>(XML_GetUserData(parser));
    if (!recorder->End())
        XML_StopParser(parser, XML_FALSE);
}

std::string ReadWithExpat(const std::string& text, int stopAt) {
    Recorder recorder;
    recorder.stopAt = stopAt;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &recorder);
    XML_UseParserAsHandlerArg(parser);
    XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
    const XML_Status status =
        XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    std::string outcome = " read";
    if (status != XML_STATUS_OK) {
        const XML_Error code = XML_GetErrorCode(parser);
        outcome = code == XML_ERROR_ABORTED
                      ? " stopped"
                      : " line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                            XML_ErrorString(code);
    }
    XML_ParserFree(parser);
    return recorder.events + outcome;
}

std::string ReadWithOurs(const std::string& text, int stopAt) {
    Recorder recorder;
    recorder.stopAt = stopAt;
    long line = 0;
    std::string reason;
    switch (ReadXmlElements(text, recorder, line, reason)) {
        case XmlReadOutcome::kRead:
            return recorder.events + " read";
        case XmlReadOutcome::kStopped:
            return recorder.events + " stopped";
        default:
            return recorder.events + " line " + std::to_string(line) + ": " + reason;
    }
}

TEST(BrowserBuildXmlTest, SameElementsAndFaultsAsExpat) {
    const std::string documents[] = {
        "<svg/>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a -->\n<svg a='1' b=\"2\"/>",
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\">\n<svg><g><path d=\"M0 0\"/>"
        "</g></svg>\n",
        "<!DOCTYPE svg [<!ELEMENT svg ANY> <!-- ] > -->]><svg/>",
        "<svg:svg xmlns:svg=\"u\"><svg:path d=\"M 1&#32;2 &lt;&amp;&gt;&quot;&apos;&#x41;\"/>"
        "</svg:svg>",
        "<svg d=\"a\tb\nc\r\nd\"/>",
        "<svg>text &amp; more<![CDATA[<not/> & markup]]><?pi x?><!-- c --><g/></svg>",
        "<svg><g></svg>",
        "<svg>\n<g>\n</h>\n</svg>",
        "<svg a=\"1\" a=\"2\"/>",
        "<svg a=\"<\"/>",
        "<svg a=1/>",
        "<svg><path d=\"&nope;\"/></svg>",
        "<svg>&#0;</svg>",
        "<svg/><g/>",
        "<svg/>junk",
        "",
        "   ",
        "<svg",
        "<svg><g>",
        "<svg><![CDATA[ never closed </svg>",
        "<svg>\n\n<path d='M0 0'",
        "<svg><!-- never closed </svg>",
        "<1svg/>",
        "<svg><g/><g><path/></g></svg>",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadWithOurs(text, -1), ReadWithExpat(text, -1));
    }
    // A handler's stop ends the reading at once, in a start or an end.
    const std::string nested = "<svg><g><path/></g><g/></svg>";
    for (const int stopAt : {1, 3, 4, 6}) {
        SCOPED_TRACE(stopAt);
        EXPECT_EQ(ReadWithOurs(nested, stopAt), ReadWithExpat(nested, stopAt));
    }
}

}  // namespace
