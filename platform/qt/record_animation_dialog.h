#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QSpinBox;

// "Record Animation": asks for the file of an animation (an animated WebP or GIF, by the name's
// extension), how many frames, how many model steps from one frame to the next and the frame
// rate. OK is taken only with a name ending in .webp or .gif; otherwise a box says so and the
// dialog stays.
class RecordAnimationDialog final : public QDialog {
    Q_OBJECT

  public:
    struct Choice {
        QString path;
        int frames = 60;
        int every = 1;
        int fps = 25;
    };

    // stepName names the model's step in the labels ("Steps", "Ticks"); initial fills the
    // fields (the caller keeps the last choice).
    RecordAnimationDialog(const QString& stepName, const Choice& initial, QWidget* parent);

    Choice choice() const;
    QLineEdit* pathField() const { return path_; }
    QSpinBox* framesField() const { return frames_; }
    QSpinBox* everyField() const { return every_; }
    QSpinBox* fpsField() const { return fps_; }

    // The frame limits the fields take.
    static constexpr int kMaxFrames = 100000;
    static constexpr int kMaxEvery = 1000000;
    static constexpr int kMaxFps = 100;

  public slots:
    void accept() override;

  private slots:
    void browse();

  private:
    QLineEdit* path_ = nullptr;
    QSpinBox* frames_ = nullptr;
    QSpinBox* every_ = nullptr;
    QSpinBox* fps_ = nullptr;
};

// Whether a name asks for an animation: it ends in .webp or .gif, in any case.
bool IsAnimationFileName(const QString& path);
