#pragma once

#include <QDialog>
#include <QList>

class Critter;
class QLineEdit;

// The numbers of one critter in a small modal form: its position, velocity, speed limits and
// radius, then its kind's own parameters (EditableFields). Each field shows its value in the fewest
// digits that read back to the same double, so a value left alone stays exact. OK sets them all
// at once; a field that is not a number is refused with the framework's "Please enter a
// number.", a set that the critter cannot take (a negative radius, a minimum speed above the
// maximum) with a message of its own, and the form stays open with the critter unchanged.
class CCritterPropertiesDlg final : public QDialog {
    Q_OBJECT

  public:
    CCritterPropertiesDlg(Critter& critter, int index, QWidget* parent = nullptr);

    QLineEdit* Field(int i) const { return m_fields.value(i); }
    int FieldCount() const { return int(m_fields.size()); }

    // Fields to critter; false (after its message) when refused.
    bool UpdateData();
    void accept() override;

  private:
    Critter& m_critter;
    QList<QLineEdit*> m_fields;
};
