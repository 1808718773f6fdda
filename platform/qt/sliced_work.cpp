/*
 * A zero-interval timer drives the work from inside the progress dialog's own event loop. Each
 * timeout runs slices until the time is used up, the work is done or it fails, then updates the
 * bar. Closing the dialog ends exec(), and the recorded outcome decides the answer.
 */
#include "platform/qt/sliced_work.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

bool RunSlicedWork(QWidget* parent, const QString& title, const QString& label, int maximum,
                   const std::function<int()>& slice) {
    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, maximum, parent);
    progress.setWindowTitle(title);
    progress.setMinimumWidth(360);  // room for the title and a file name
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // With automatic closing or resetting, reaching maximum in setValue() would hide or reset the
    // dialog before the outcome is recorded below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    enum class Outcome { kRunning, kDone, kFailed };
    Outcome outcome = Outcome::kRunning;
    bool inSlice = false;  // a warning box inside a slice, or setValue, runs the event loop
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &progress, [&] {
        if (inSlice || outcome != Outcome::kRunning || progress.wasCanceled())
            return;
        inSlice = true;
        QElapsedTimer elapsed;
        elapsed.start();
        int done = 0;
        // At least one slice runs per timeout, however slow. Slices of 3 ms run seven times: 21 ms
        // is the first total past 20.
        do {
            done = slice();
        } while (done >= 0 && done < maximum && !elapsed.hasExpired(kSliceMilliseconds));
        inSlice = false;
        if (done < 0) {
            outcome = Outcome::kFailed;
            progress.reject();
            return;
        }
        progress.setValue(done);
        if (done >= maximum) {
            outcome = Outcome::kDone;
            progress.accept();
        }
    });
    // The outcome stays kRunning on a cancel, so the function answers false.
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        if (outcome == Outcome::kRunning)
            progress.reject();
    });
    timer.start();
    progress.exec();
    timer.stop();
    return outcome == Outcome::kDone;
}
