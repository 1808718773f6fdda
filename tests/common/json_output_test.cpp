/*
 * Writes JSON text through WriteJsonOutput and JsonOutput to a stream or a file in a temporary
 * folder, then compares the text, the error message and the number of folder entries. The entry
 * count shows whether a temporary file was left behind.
 */
#include "common/json_output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/temp_folder_test.h"

namespace {

class JsonOutputTest : public TempFolderTest {
  protected:
    // These take the place of standard output and standard error, so the tests can read what was
    // written or break the stream.
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(JsonOutputTest, DashIsStandardOutput) {
    EXPECT_TRUE(WriteJsonOutput("-", "{}\n", "tarvel-batch", "state", out, err));
    EXPECT_EQ(out.str(), "{}\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(EntryCount(), 0u);
}

// A broken standard output is reported once, however many writes follow.
TEST_F(JsonOutputTest, AFailedStandardOutputIsReportedOnce) {
    // The stream is broken before Open, which still succeeds; the failure first shows at a write.
    out.setstate(std::ios::badbit);
    const auto output = JsonOutput::Open("-", "kivra-batch", "trace", out, err);
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->Write("{\"step\": 1}\n"));
    EXPECT_FALSE(output->Write("{\"step\": 2}\n"));
    EXPECT_FALSE(output->Commit());
    EXPECT_EQ(err.str(), "kivra-batch: cannot write the trace to standard output\n");
}

// The file is replaced only by Commit: an output given up part way leaves the earlier file and
// no temporary beside it.
TEST_F(JsonOutputTest, AFileIsReplacedOnlyWhenCommitted) {
    const std::string path = Path("state.json");
    WriteWhole(path, "earlier");
    {
        // The inner block destroys the output without a Commit, so the checks after it see what
        // giving up leaves on disk.
        const auto abandoned = JsonOutput::Open(path, "tarvel-batch", "state", out, err);
        ASSERT_NE(abandoned, nullptr);
        EXPECT_TRUE(abandoned->Write("{\"half\": "));
    }
    EXPECT_EQ(ReadWhole(path), "earlier");
    EXPECT_EQ(EntryCount(), 1u);

    EXPECT_TRUE(WriteJsonOutput(path, "{\"whole\": 1}\n", "tarvel-batch", "state", out, err));
    EXPECT_EQ(ReadWhole(path), "{\"whole\": 1}\n");
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "");
}

TEST_F(JsonOutputTest, AFileThatCannotBeMadeNamesTheProgramAndTheFile) {
    // The folder "no" does not exist, and the count of 0 below shows that it is not created
    // either.
    const std::string path = Path("no/such.json");
    EXPECT_FALSE(WriteJsonOutput(path, "{}\n", "kivra-batch", "state", out, err));
    EXPECT_EQ(err.str(),
              "kivra-batch: cannot write state file '" + path + "': No such file or directory\n");
    EXPECT_EQ(EntryCount(), 0u);
}

}  // namespace
