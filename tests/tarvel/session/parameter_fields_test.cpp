#include "tarvel/session/parameter_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sys/screen_metrics.h"
#include "platform/sys/warning_capture.h"
#include "tarvel/session/tarvel_session.h"

namespace {

class ParameterFieldsTest : public testing::Test {
  protected:
    ParameterFieldsTest() : session_(std::make_unique<TarvelSession>(3u, 96, 64)) {}
    WarningCapture warnings_;
    ScopedScreenMetrics screen_{CanvasMetrics(96, 64)};
    std::unique_ptr<TarvelSession> session_;
};

// Each field applied with typed text shows what the clock then holds, in the dialog's form:
// three decimals (the phase in units of the clock's pi), text that is no number read as 0, and
// the clock's own clamps and refusals.
TEST_F(ParameterFieldsTest, ATypedFieldIsAppliedAndShownAsTheClockHoldsIt) {
    const struct {
        int field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {kTimeStepField, "0.25", "0.250"}, {kTimeStepField, "  1e-1x", "0.100"},
        {kHandCountField, "3", "3"},       {kHandIdField, "2", "2"},
        {kLengthField, "0.5", "0.500"},    {kRateField, "-2", "-2.000"},
        {kPhaseField, "0.5", "0.500"},     {kPhaseField, "rubbish", "0.000"},
        {kHandIdField, "99", "2"},  // no such hand: the selection stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ApplyParameterField(*session_, c.field, c.typed);
        EXPECT_EQ(ParameterFieldText(session_->clock, c.field), c.shown);
    }
    EXPECT_TRUE(warnings_.entries.empty());
    EXPECT_EQ(ParameterFieldText(session_->clock, 4711), "");
}

TEST_F(ParameterFieldsTest, AHandCountBeyondTheLimitIsRefusedWithABoxThatSaysWhy) {
    const std::string before = ParameterFieldText(session_->clock, kHandCountField);
    ApplyParameterField(*session_, kHandCountField, "1000000000");
    EXPECT_EQ(ParameterFieldText(session_->clock, kHandCountField), before);
    ASSERT_EQ(warnings_.entries.size(), 1u);
    EXPECT_EQ(warnings_.entries[0].caption, "Number of Hands");
}

// Every applied field is one step back for Undo, also one that changed nothing.
TEST_F(ParameterFieldsTest, AnAppliedFieldIsOneChangeOfTheSession) {
    const std::string before = ParameterFieldText(session_->clock, kLengthField);
    ApplyParameterField(*session_, kLengthField, "0.125");
    ASSERT_EQ(ParameterFieldText(session_->clock, kLengthField), "0.125");
    ASSERT_TRUE(session_->Undo());
    EXPECT_EQ(ParameterFieldText(session_->clock, kLengthField), before);
}

}  // namespace
