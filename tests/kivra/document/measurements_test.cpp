#include "kivra/document/measurements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/random.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/world/critter_kinds.h"
#include "kivra/world/demo_worlds.h"
#include "tests/kivra/document/doc_test_support.h"

namespace {

std::size_t KindRow(const char* name) {
    return static_cast<std::size_t>(FindCritterKind(name) - CritterKinds().data());
}

TEST(WorldMeasurement, CountsKindsSpeedsScoresAndContactsOfTheLastStep) {
    const ScopedCanvasSize size(160, 120);
    CKivraDoc doc(SharedPictures().Pictures());
    SeedRandom(9);
    doc.SetUpDemo(DEMO_HOMEWORK);
    doc.m_world.SetFixedTimeStep(0.05);
    WorldMeasurement m;
    for (int i = 0; i < 40; ++i)
        doc.Step();
    MeasureWorld(doc, 0.05, m);
    const CritterList& list = *doc.m_pCritters;
    EXPECT_EQ(m.step, 40);
    EXPECT_EQ(m.time, doc.m_dWorldTime);
    EXPECT_EQ(m.dt, 0.05);
    EXPECT_EQ(m.score, list.Focus()->score);
    EXPECT_EQ(m.contacts, doc.m_nContacts);
    ASSERT_EQ(m.kinds.size(), CritterKinds().size());
    const KindMeasurement& chasers = m.kinds[KindRow("ChaseCritter")];
    EXPECT_EQ(chasers.count, list.Count() - 1);
    double speeds = 0.0;
    std::int64_t scores = 0;
    for (int i = 1; i < list.Count(); ++i) {
        speeds += list(i)->speed;
        scores += list(i)->score;
    }
    EXPECT_DOUBLE_EQ(chasers.meanSpeed, speeds / chasers.count);
    EXPECT_EQ(chasers.score, scores);
    EXPECT_EQ(m.kinds[KindRow("CursorCritter")].count, 1);
    EXPECT_EQ(m.kinds[KindRow("GravityCritter")], KindMeasurement{});

    // The contacts are the pairs the step's contact pass found: the next step's pass over the
    // same separations scores them again.
    doc.m_pCritters->UpdateSeparations();
    EXPECT_EQ(doc.m_pCritters->HandleContacts(), m.contacts);
}

TEST(WorldMeasurement, RowsHaveAValueForEveryColumn) {
    WorldMeasurement m;
    m.step = 3;
    m.time = 0.1 + 0.2;
    m.kinds.assign(CritterKinds().size(), KindMeasurement{2, 1.5, -4});
    std::vector<std::string> values;
    AppendWorldValues(m, values);
    ASSERT_EQ(values.size(), WorldMeasurementColumns().size());
    EXPECT_EQ(values[1], "0.30000000000000004");  // reads back to the same double

    std::string csv;
    MeasurementRows(MeasurementFormat::kCsv).AppendWorld(m, csv);
    EXPECT_EQ(csv, CsvLine(values));
    std::string json;
    MeasurementRows(MeasurementFormat::kJsonLines).AppendWorld(m, json);
    EXPECT_EQ(json.rfind("{\"step\": 3, \"time\": 0.30000000000000004, \"dt\": 0, ", 0), 0u);
    const std::string end = "\"ChaseCritter.meanSpeed\": 1.5, \"ChaseCritter.score\": -4}\n";
    EXPECT_EQ(json.substr(json.size() - end.size()), end);
}

TEST(WorldMeasurement, FormatFollowsTheNameAndCellsAreQuotedWhenTheyMustBe) {
    EXPECT_EQ(MeasurementFormatForName("a.jsonl"), MeasurementFormat::kJsonLines);
    EXPECT_EQ(MeasurementFormatForName("a.csv"), MeasurementFormat::kCsv);
    EXPECT_EQ(MeasurementFormatForName("-"), MeasurementFormat::kCsv);
    EXPECT_EQ(CsvCell("plain"), "plain");
    EXPECT_EQ(CsvCell("1,2"), "\"1,2\"");
    EXPECT_EQ(CsvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
}

}  // namespace
