#pragma once

#include <array>

#include "tarvel/session/parameter_fields.h"
#include "tarvel/shell/control_dialog.h"

class QLineEdit;
class TarvelSession;

// "Parameters": the time step, the number of hands and the selected hand's length, rate and
// phase (the phase in units of the clock's pi, 3.1415926).
//
// Typing changes nothing until Enter, and Enter applies only the field that notified last
// (session.editingField: any focus change or text change of a field marks it); the refresh that
// follows shows what the clock stored and overwrites whatever was typed into the other fields.
class ParametersDialog final : public ControlDialog {
    Q_OBJECT

  public:
    // The fields' ids, the values editingField takes (tarvel/session/parameter_fields.h).
    static constexpr int kTimeStepField = ParameterField::kTimeStepField;
    static constexpr int kHandCountField = ParameterField::kHandCountField;
    static constexpr int kHandIdField = ParameterField::kHandIdField;
    static constexpr int kLengthField = ParameterField::kLengthField;
    static constexpr int kRateField = ParameterField::kRateField;
    static constexpr int kPhaseField = ParameterField::kPhaseField;

    ParametersDialog(TarvelSession& session, QWidget* owner);
    ~ParametersDialog() override;

    QLineEdit* field(int id) const;

  public slots:
    // The request the main window and Quick Zap send after they changed the clock.
    void refreshRequest();

  protected:
    void enterPressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Field {
        int id;
        QLineEdit* edit;
    };

    void createFields();
    QLineEdit* addField(int id, const char* objectName);
    void applyEditedField();
    void refresh();

    TarvelSession& session_;
    std::array<Field, 6> fields_{};
    int fieldCount_ = 0;
};
