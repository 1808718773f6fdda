#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "tarvel/clock/clock_svg.h"
#include "tarvel/plot/plot_drawing.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// "Export Figure": where the clock's figure goes, as an SVG file or, for a name a plot format
// has (.hpgl, .plt, .gcode), as a plot for a pen plotter; whether the hands at the current time
// go with it; and the page: the view's size at a size of a picture pixel (SVG only), or a sheet
// of paper, upright or on its side, with a margin, the figure fitted and centred on it. An SVG
// takes a pen width, a plot a tolerance for simplifying, and G-code its pen-up and pen-down
// lines and a feed rate. For a plot the dialog shows, as the choices change, what the path
// work does to the travel and how long the plot takes (from the preview it is given).
//
// Modal; OK is offered once a file name is given (and a G-code plot's pen lines are one line
// each). "Browse..." asks for the name with a save dialog for SVG and plot files, which asks
// before replacing one.
class ExportFigureDialog final : public QDialog {
    Q_OBJECT

  public:
    // What the path work makes of the figure on a page; nothing when it cannot be laid out.
    using PlotPreview = std::function<std::optional<PlotReport>(const PlotSettings&)>;

    ExportFigureDialog(const QString& path, const FigureOptions& options, QWidget* owner,
                       const PlotSettings& plot = {}, PlotPreview preview = {});

    QString path() const;
    FigureOptions options() const;
    PlotSettings plotSettings() const;
    bool isPlot() const;  // the name asks for a plot format

    QLineEdit* pathField() const { return path_; }
    QCheckBox* handsBox() const { return hands_; }
    QDoubleSpinBox* millimetresBox() const { return millimetres_; }
    QComboBox* pageBox() const { return page_; }  // item 0: the view's size; then the papers
    QCheckBox* landscapeBox() const { return landscape_; }
    QDoubleSpinBox* marginBox() const { return margin_; }
    QDoubleSpinBox* penWidthBox() const { return penWidth_; }
    QDoubleSpinBox* toleranceBox() const { return tolerance_; }
    QLineEdit* penUpField() const { return penUp_; }
    QLineEdit* penDownField() const { return penDown_; }
    QDoubleSpinBox* feedBox() const { return feed_; }
    QLabel* travelLabel() const { return travel_; }
    QDialogButtonBox* buttons() const { return buttons_; }

  private:
    void browse();
    void update();
    const PaperSize* paper() const;  // null: the view's size

    QLineEdit* path_ = nullptr;
    QCheckBox* hands_ = nullptr;
    QComboBox* page_ = nullptr;
    QCheckBox* landscape_ = nullptr;
    QDoubleSpinBox* margin_ = nullptr;
    QDoubleSpinBox* millimetres_ = nullptr;
    QDoubleSpinBox* penWidth_ = nullptr;
    QDoubleSpinBox* tolerance_ = nullptr;
    QLineEdit* penUp_ = nullptr;
    QLineEdit* penDown_ = nullptr;
    QDoubleSpinBox* feed_ = nullptr;
    QLabel* travel_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    PlotPreview preview_;
    int lastPaper_ = 1;  // the paper a plot takes when the view's size was chosen
};
