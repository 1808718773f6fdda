#include "tarvel/shell/export_figure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cmath>

#include "platform/qt/file_dialog_folder.h"
#include "platform/qt/program_file_dialog.h"
#include "tarvel/plot/plot_formats.h"

namespace {

QDoubleSpinBox* NumberBox(QWidget* owner, int decimals, double low, double high, double step,
                          const QString& suffix, double value) {
    auto* box = new QDoubleSpinBox(owner);
    box->setDecimals(decimals);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

// The paper a page is, whichever way it lies; 0 when none has its sides.
int PaperIndexOf(const FigurePage& page, bool& landscape) {
    const auto papers = PaperSizes();
    for (std::size_t i = 0; i < papers.size(); ++i) {
        for (const bool turned : {false, true}) {
            const FigurePage sheet = PageOf(papers[i], turned, page.marginMm);
            if (sheet.widthMm == page.widthMm && sheet.heightMm == page.heightMm) {
                landscape = turned;
                return static_cast<int>(i);
            }
        }
    }
    landscape = false;
    return 0;
}

bool IsGcode(const QString& path) {
    const PlotFormatEntry* format = PlotFormatForName(path.toStdString());
    return format != nullptr && format->name == "G-code";
}

}  // namespace

ExportFigureDialog::ExportFigureDialog(const QString& path, const FigureOptions& options,
                                       QWidget* owner, const PlotSettings& plot,
                                       PlotPreview preview)
    : QDialog(owner), preview_(std::move(preview)) {
    setWindowTitle(QStringLiteral("Export Figure"));

    path_ = new QLineEdit(path, this);
    path_->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(path_);
    fileRow->addWidget(browse);

    hands_ = new QCheckBox(QStringLiteral("Hands at the current time"), this);
    hands_->setChecked(options.hands);

    // The page: the view's size, or a paper; the SVG's own, else the plot's paper.
    page_ = new QComboBox(this);
    page_->addItem(QStringLiteral("The view's size"));
    for (const PaperSize& paper : PaperSizes())
        page_->addItem(QString::fromUtf8(paper.name.data(), static_cast<int>(paper.name.size())));
    bool landscape = false;
    lastPaper_ = 1 + PaperIndexOf(plot.page, landscape);
    double margin = plot.page.marginMm;
    if (options.page) {
        page_->setCurrentIndex(1 + PaperIndexOf(*options.page, landscape));
        margin = options.page->marginMm;
    } else {
        page_->setCurrentIndex(0);
    }
    landscape_ = new QCheckBox(QStringLiteral("Landscape"), this);
    landscape_->setChecked(landscape);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(page_);
    pageRow->addWidget(landscape_);
    margin_ = NumberBox(this, 1, 0.0, FigurePage::kMaxMarginMm, 1.0, QStringLiteral(" mm"), margin);

    millimetres_ = NumberBox(this, 3, FigureOptions::kMinMillimetresPerPixel,
                             FigureOptions::kMaxMillimetresPerPixel, 0.05, QStringLiteral(" mm"),
                             options.millimetresPerPixel);
    penWidth_ = NumberBox(this, 2, 0.0, FigureOptions::kMaxPenMillimetres, 0.05,
                          QStringLiteral(" mm"), options.penMillimetres);
    penWidth_->setSpecialValueText(QStringLiteral("The picture's pens"));

    tolerance_ = NumberBox(this, 3, 0.0, PlotSettings::kMaxToleranceMm, 0.01, QStringLiteral(" mm"),
                           plot.toleranceMm);
    penUp_ = new QLineEdit(QString::fromStdString(plot.penUp), this);
    penDown_ = new QLineEdit(QString::fromStdString(plot.penDown), this);
    penUp_->setMaxLength(static_cast<int>(PlotSettings::kMaxPenCommand));
    penDown_->setMaxLength(static_cast<int>(PlotSettings::kMaxPenCommand));
    feed_ = NumberBox(this, 0, PlotSettings::kMinFeed, PlotSettings::kMaxFeed, 100.0,
                      QStringLiteral(" mm/min"), plot.feedMmPerMinute);
    travel_ = new QLabel(this);
    travel_->setWordWrap(true);
    travel_->setMinimumWidth(320);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File:"), fileRow);
    form->addRow(QString(), hands_);
    form->addRow(QStringLiteral("Page:"), pageRow);
    form->addRow(QStringLiteral("Margin:"), margin_);
    form->addRow(QStringLiteral("One pixel on the page:"), millimetres_);
    form->addRow(QStringLiteral("Pen width:"), penWidth_);
    form->addRow(QStringLiteral("Tolerance:"), tolerance_);
    form->addRow(QStringLiteral("Pen up:"), penUp_);
    form->addRow(QStringLiteral("Pen down:"), penDown_);
    form->addRow(QStringLiteral("Feed:"), feed_);
    form->addRow(QStringLiteral("Plot:"), travel_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(browse, &QPushButton::clicked, this, &ExportFigureDialog::browse);
    connect(path_, &QLineEdit::textChanged, this, &ExportFigureDialog::update);
    connect(hands_, &QCheckBox::toggled, this, &ExportFigureDialog::update);
    connect(page_, &QComboBox::currentIndexChanged, this, &ExportFigureDialog::update);
    connect(landscape_, &QCheckBox::toggled, this, &ExportFigureDialog::update);
    for (QDoubleSpinBox* box : {margin_, tolerance_, feed_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ExportFigureDialog::update);
    connect(penUp_, &QLineEdit::textChanged, this, &ExportFigureDialog::update);
    connect(penDown_, &QLineEdit::textChanged, this, &ExportFigureDialog::update);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    update();
}

QString ExportFigureDialog::path() const {
    return path_->text();
}

bool ExportFigureDialog::isPlot() const {
    return PlotFormatForName(path_->text().toStdString()) != nullptr;
}

const PaperSize* ExportFigureDialog::paper() const {
    const int index = page_->currentIndex();
    return index >= 1 ? &PaperSizes()[index - 1] : nullptr;
}

FigureOptions ExportFigureDialog::options() const {
    FigureOptions options;
    options.hands = hands_->isChecked();
    options.millimetresPerPixel = millimetres_->value();
    options.penMillimetres = penWidth_->value();
    if (const PaperSize* sheet = paper())
        options.page = PageOf(*sheet, landscape_->isChecked(), margin_->value());
    return options;
}

PlotSettings ExportFigureDialog::plotSettings() const {
    PlotSettings plot;
    const PaperSize* sheet = paper();
    plot.page = PageOf(sheet ? *sheet : PaperSizes()[lastPaper_ - 1], landscape_->isChecked(),
                       margin_->value());
    plot.toleranceMm = tolerance_->value();
    plot.hands = hands_->isChecked();
    plot.penUp = penUp_->text().toStdString();
    plot.penDown = penDown_->text().toStdString();
    plot.feedMmPerMinute = feed_->value();
    return plot;
}

void ExportFigureDialog::browse() {
    FileDialogFolder folder;
    if (!path_->text().isEmpty())
        folder.Remember(path_->text());
    ProgramFileDialog dialog(this, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // SVG, then a filter a plot format, from the table; the suffix follows the filter chosen.
    QStringList filters{QStringLiteral("SVG Files (*.svg)")};
    QStringList suffixes{QStringLiteral("svg")};
    for (const PlotFormatEntry& format : PlotFormats()) {
        QStringList patterns;
        for (const std::string_view e : format.extensions) {
            if (!e.empty())
                patterns << QStringLiteral("*.") + QString::fromUtf8(e.data(), e.size());
        }
        filters << QString::fromUtf8(format.filter.data(), format.filter.size()) +
                       QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
        suffixes << patterns.first().mid(2);
    }
    filters << QStringLiteral("All Files (*)");
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("svg"));
    if (const PlotFormatEntry* format = PlotFormatForName(path_->text().toStdString())) {
        const int row = static_cast<int>(format - PlotFormats().data()) + 1;
        dialog.selectNameFilter(filters[row]);
        dialog.setDefaultSuffix(suffixes[row]);
    }
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const qsizetype row = filters.indexOf(filter);
        if (row >= 0 && row < suffixes.size())
            dialog.setDefaultSuffix(suffixes[row]);
    });
    if (!path_->text().isEmpty())
        dialog.selectFile(QFileInfo(path_->text()).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path_->setText(dialog.selectedFiles().constFirst());
}

// What applies follows the file's kind; a plot needs a paper, so the view's size gives way to
// the last paper chosen.
void ExportFigureDialog::update() {
    const bool plot = isPlot();
    const bool gcode = IsGcode(path_->text());
    if (auto* model = qobject_cast<QStandardItemModel*>(page_->model()))
        model->item(0)->setEnabled(!plot);
    if (plot && page_->currentIndex() == 0) {
        const QSignalBlocker block(page_);
        page_->setCurrentIndex(lastPaper_);
    }
    if (page_->currentIndex() >= 1)
        lastPaper_ = page_->currentIndex();
    const bool onPaper = paper() != nullptr;
    landscape_->setEnabled(onPaper);
    margin_->setEnabled(onPaper);
    millimetres_->setEnabled(!plot && !onPaper);
    penWidth_->setEnabled(!plot);
    tolerance_->setEnabled(plot);
    penUp_->setEnabled(gcode);
    penDown_->setEnabled(gcode);
    feed_->setEnabled(plot);

    const bool pensGood = !gcode || (IsPenCommand(penUp_->text().toStdString()) &&
                                     IsPenCommand(penDown_->text().toStdString()));
    QString travel;
    if (plot && preview_) {
        const PlotSettings settings = plotSettings();
        if (const std::optional<PlotReport> report = preview_(settings)) {
            const std::string text = PlotReportText(*report, settings.feedMmPerMinute);
            travel = QString::fromStdString(text);
            travel[0] = travel[0].toUpper();
            travel += QLatin1Char('.');
        } else {
            travel = QStringLiteral("The margins leave no room for the figure.");
        }
    }
    travel_->setText(travel);
    buttons_->button(QDialogButtonBox::Ok)
        ->setEnabled(!path_->text().trimmed().isEmpty() && pensGood);
}
