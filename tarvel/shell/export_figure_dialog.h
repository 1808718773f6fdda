#pragma once

#include <QDialog>
#include <QString>

#include "tarvel/clock/clock_svg.h"

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;

// "Export Figure": where the clock's figure goes as an SVG file, whether the hands at the
// current time go with it, and how large a picture pixel is on the page. Modal; OK is offered
// once a file name is given. "Browse..." asks for the name with a save dialog for SVG files,
// which asks before replacing one.
class ExportFigureDialog final : public QDialog {
    Q_OBJECT

  public:
    ExportFigureDialog(const QString& path, const FigureOptions& options, QWidget* owner);

    QString path() const;
    FigureOptions options() const;

    QLineEdit* pathField() const { return path_; }
    QCheckBox* handsBox() const { return hands_; }
    QDoubleSpinBox* millimetresBox() const { return millimetres_; }
    QDialogButtonBox* buttons() const { return buttons_; }

  private:
    void browse();
    void updateOk();

    QLineEdit* path_ = nullptr;
    QCheckBox* hands_ = nullptr;
    QDoubleSpinBox* millimetres_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
